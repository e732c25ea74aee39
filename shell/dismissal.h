// The saver window's base behaviour: which input ends the show, the
// password check before it ends, and the quit message when it has ended.
// The decisions are plain functions so that they can be checked alone.
#pragma once

#include "platform/windows.h"

// Module-level dismissal state, all clear at start.
extern BOOL CursorOriginKnown;
extern POINT CursorOrigin;      // where the cursor was first seen
extern BOOL DismissInProgress;  // an attempt runs, or the close is decided

// For this long after a wrong password no attempt starts.
const DWORD WrongPasswordPause = 1000;

enum class SaverReaction {
    PassOn,            // DefWindowProc only
    PostQuit,          // then DefWindowProc
    HideCursor,        // then DefWindowProc
    Refuse,            // 0, DefWindowProc is not called
    RecordOrigin,      // then DefWindowProc
    MovementTest,      // DefWindowProc, or the attempt when moved far enough
    Attempt,           // the dismissal attempt
    NudgeThenAttempt,  // cursor nudge, then the attempt
};

SaverReaction ClassifySaverMessage(UINT message, WPARAM wParam, BOOL originKnown,
                                   BOOL dismissInProgress);
// City-block distance of 4 pixels or more, in 16-bit arithmetic.
bool MovedFarEnough(POINT origin, POINT now);
// Where the nudge puts the cursor, given the position before the first move
// and the one read back after aiming at one pixel right of and below it.
POINT NudgeTarget(POINT before, POINT after);
// A refused attempt forgets the origin only when a mouse movement started it.
bool RefusalForgetsOrigin(UINT message);

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
