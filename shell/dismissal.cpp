/*
 * Turns the saver window's messages into the decision whether the show ends. SaverDefaultProc has
 * each message classified, then carries out the reaction; input that counts goes to
 * DismissalAttempt, which asks VerifyPassword and posts WM_CLOSE on success. The default handling
 * of WM_CLOSE destroys the window, and WM_DESTROY then posts the quit message. The cursor origin
 * and DismissInProgress carry the state from one message to the next.
 */
#include "shell/dismissal.h"

#include "settings/password_prompt.h"
#include "shell/shell_state.h"

BOOL CursorOriginKnown = FALSE;
POINT CursorOrigin = {0, 0};
BOOL DismissInProgress = FALSE;

SaverReaction ClassifySaverMessage(UINT message, WPARAM wParam, BOOL originKnown,
                                   BOOL dismissInProgress) {
    switch (message) {
    case WM_DESTROY:
        return SaverReaction::PostQuit;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam != 0) return SaverReaction::PassOn;
        // Losing the activation is treated like a mouse movement: it ends the show only if the
        // cursor has moved far enough.
        return originKnown ? SaverReaction::MovementTest : SaverReaction::RecordOrigin;
    case WM_SETCURSOR:
        return SaverReaction::HideCursor;
    case WM_NCACTIVATE:
        // Stay active, unless the password dialog must be let in.
        return (wParam == 0 && !dismissInProgress) ? SaverReaction::Refuse : SaverReaction::PassOn;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return SaverReaction::Attempt;
    case WM_SYSCOMMAND:
        // The posted WM_CLOSE does not come this way, so refusing SC_CLOSE leaves the decided
        // close working.
        return (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) ? SaverReaction::Refuse
                                                               : SaverReaction::PassOn;
    case WM_MOUSEMOVE:
        return originKnown ? SaverReaction::MovementTest : SaverReaction::RecordOrigin;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return SaverReaction::NudgeThenAttempt;
    default:
        return SaverReaction::PassOn;
    }
}

bool MovedFarEnough(POINT origin, POINT now) {
    int16_t dx = static_cast<int16_t>(now.x - origin.x);
    int16_t dy = static_cast<int16_t>(now.y - origin.y);
    if (dx < 0) dx = static_cast<int16_t>(-dx);
    if (dy < 0) dy = static_cast<int16_t>(-dy);
    // From (100,100), a cursor at (101,102) gives 1 + 2 = 3 and does not count; (102,102) gives 4
    // and does.
    return static_cast<int16_t>(dx + dy) > 3;
}

POINT NudgeTarget(POINT before, POINT after) {
    const POINT aim = {static_cast<int16_t>(before.x + 1), static_cast<int16_t>(before.y + 1)};
    // Held back means that both coordinates missed the aim, as in the bottom right corner: from
    // (1023,767) the cursor stays put and the target is (1022,766). From (100,100) the aim
    // (101,101) is reached and the target is (101,99).
    const bool heldBack = after.x != aim.x && after.y != aim.y;
    return POINT{static_cast<int16_t>(heldBack ? before.x - 1 : before.x + 1),
                 static_cast<int16_t>(before.y - 1)};
}

// With the old origin kept, the distance already moved would start another prompt at the next
// small movement. Forgotten, it is recorded anew where the cursor then is.
bool RefusalForgetsOrigin(UINT message) { return message == WM_MOUSEMOVE; }

namespace {

void NudgeCursor() {
    POINT before;
    GetCursorPos(&before);
    SetCursorPos(static_cast<int16_t>(before.x + 1), static_cast<int16_t>(before.y + 1));
    POINT after;
    GetCursorPos(&after);
    const POINT target = NudgeTarget(before, after);
    SetCursorPos(target.x, target.y);
}

bool TooSoonAfterWrongPassword() {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms, still within the pause.
    return WrongPasswordTyped && GetTickCount() - WrongPasswordTime < WrongPasswordPause;
}

LRESULT DismissalAttempt(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The password dialog's own loop brings input back here; one prompt at a time.
    if (DismissInProgress) return 0;
    // No prompt, so what is typed meanwhile goes nowhere: a program typing
    // guesses gets one a second.
    if (TooSoonAfterWrongPassword()) return DefWindowProc(window, message, wParam, lParam);
    // Set before the prompt opens, so that WM_NCACTIVATE lets the activation go to it.
    DismissInProgress = TRUE;
    if (VerifyPassword(SaverWindow)) {
        // DismissInProgress stays set here, so input that arrives before the window is gone starts
        // no second prompt.
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        DismissInProgress = FALSE;
        SetFocus(window);
        if (RefusalForgetsOrigin(message)) CursorOriginKnown = FALSE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (ClassifySaverMessage(message, wParam, CursorOriginKnown, DismissInProgress)) {
    case SaverReaction::PassOn:
        break;
    case SaverReaction::PostQuit:
        PostQuitMessage(0);
        break;
    case SaverReaction::HideCursor:
        SetCursor(0);
        break;
    case SaverReaction::Refuse:
        return 0;
    case SaverReaction::RecordOrigin:
        GetCursorPos(&CursorOrigin);
        CursorOriginKnown = TRUE;
        break;
    case SaverReaction::MovementTest: {
        POINT now;
        GetCursorPos(&now);
        if (MovedFarEnough(CursorOrigin, now))
            return DismissalAttempt(window, message, wParam, lParam);
        break;
    }
    case SaverReaction::Attempt:
        return DismissalAttempt(window, message, wParam, lParam);
    case SaverReaction::NudgeThenAttempt:
        NudgeCursor();
        return DismissalAttempt(window, message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}
