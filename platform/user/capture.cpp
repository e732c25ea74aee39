// The mouse capture: all mouse input goes to one window while it holds it.
#include "platform/user/user_internal.h"

namespace platform::user {

namespace {
HWND capture = 0;
}

void ForgetCapture(HWND window) {
    if (capture == window) capture = 0;
}

void ResetCapture() { capture = 0; }

}  // namespace platform::user

using namespace platform::user;

HWND SetCapture(HWND window) {
    HWND old = GetCapture();
    capture = Find(window) ? window : 0;
    return old;
}

void ReleaseCapture() { capture = 0; }

HWND GetCapture() { return Find(capture) ? capture : 0; }
