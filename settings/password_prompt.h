// The password prompt that stands between input and the end of the show.
#pragma once

#include "resources/exports.h"

// Set while the wrong-password dialog is up; steers the prompt's activation.
extern WORD InvalidBoxShowing;
// Set once the wrong-password dialog has received a command.
extern WORD InvalidBoxAnswered;
// Set once a wrong password has been typed, and when (GetTickCount).
extern BOOL WrongPasswordTyped;
extern DWORD WrongPasswordTime;

// Nonzero when the saver may close: protection is off, or the password was
// typed. 0 when the show goes on.
WORD VerifyPassword(HWND saverWindow);
