// The pointer, the keyboard state and the system metrics.
#include "platform/user/screen_resolution.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {
HCURSOR current = ArrowCursor;
int shown = -1;  // what the backend was last told: -1 nothing yet
}  // namespace

// With shown at -1, neither 0 nor 1 matches it, so the next SetCursor tells the backend whatever
// the cursor is.
void ResetCursor() {
    current = ArrowCursor;
    shown = -1;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// Without a backend the position reads as 0, 0; a null point is ignored.
void GetCursorPos(LPPOINT point) {
    if (!point) return;
    int x = 0, y = 0;
    if (HasBackend()) CurrentBackend().cursorPos(x, y);
    point->x = (int16_t)x;
    point->y = (int16_t)y;
}

void SetCursorPos(int16_t x, int16_t y) {
    if (HasBackend()) CurrentBackend().setCursorPos(x, y);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    current = cursor;
    int visible = cursor != 0 ? 1 : 0;
    // The backend hears only of changes between shown and hidden; swapping one nonzero cursor for
    // another just updates current. Since shown is set only after the call, a change made with no
    // backend is passed on by the first SetCursor that has one.
    if (visible != shown && HasBackend()) {
        CurrentBackend().showCursor(visible != 0);
        shown = visible;
    }
    return previous;
}

int16_t GetKeyState(int16_t virtualKey) { return KeyStateOf(virtualKey); }

// Frame sizes come from NonClientFor, the same source the client rectangles use, so programs that
// compute window sizes from them agree with the real layout. Before scaling, SM_CYCAPTION is 1 of
// border plus 19 of caption, 20 in all, and SM_CXDLGFRAME is 4.
int16_t GetSystemMetrics(int16_t index) {
    NonClientMetrics caption = NonClientFor(WS_CAPTION, 0);
    NonClientMetrics dialog = NonClientFor(WS_POPUP | DS_MODALFRAME, 0);
    NonClientMetrics border = NonClientFor(WS_BORDER, 0);
    switch (index) {
    case SM_CXSCREEN:
        return HasBackend() ? (int16_t)CurrentBackend().screenWidth() : 0;
    case SM_CYSCREEN:
        return HasBackend() ? (int16_t)CurrentBackend().screenHeight() : 0;
    case SM_CYCAPTION:
        return caption.top;
    case SM_CXBORDER:
        return border.left;
    case SM_CYBORDER:
        return border.top;
    case SM_CXDLGFRAME:
        return dialog.left;
    case SM_CYDLGFRAME:
        return dialog.top;
    case SM_CXICON:
    case SM_CYICON:
        return (int16_t)IconSide();
    case SM_PENWINDOWS:
        return 0;
    default:
        return 0;
    }
}
