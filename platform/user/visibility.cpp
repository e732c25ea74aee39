// ShowWindow: a shown window comes to the top, gets its native window, is
// activated and painted; a hidden one leaves its area to the windows below.
#include "platform/user/layout_generation.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

// Turns WS_VISIBLE on and off together with the work that depends on it. ShowWindow passes hiding
// on to HideWindow, which can also run without WM_SHOWWINDOW, as DestroyWindow uses it. Where that
// message is sent, it goes out before the style bit changes, and the handle is looked up again
// afterwards, because the window's procedure may have destroyed the window or changed its
// visibility itself.
void HideWindow(HWND window, bool notify) {
    Window* w = Find(window);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (notify) {
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        w = Find(window);
        if (!w || !(w->style & WS_VISIBLE)) return;
    }
    // Read while the style bit is still set: once it is cleared, IsWindowVisible would say FALSE
    // and nothing uncovered would be repainted.
    bool wasShowing = IsWindowVisible(window);
    RECT screen{};
    WindowScreenRect(window, &screen);
    NativeId native = NativeWindowOf(window);
    w->style &= ~WS_VISIBLE;
    LayoutChanged();
    w->invalid = false;
    w->erasePending = false;
    w->framePending = false;
    WindowLeaving(window);
    w = Find(window);
    if (!w || !wasShowing) return;
    if (IsChild(*w)) {
        Window* parent = Find(w->parent);
        if (parent && !parent->destroying) {
            InvalidateScreenArea(parent->handle, screen, true, false);
            EraseNow(parent->handle);
        }
        return;
    }
    bool shared = w->host != 0;
    // Exposed before the detach, using the native window noted above.
    if (shared) ExposeBelow(native, screen, window);
    DetachNative(window);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL ShowWindow(HWND window, int16_t command) {
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        HideWindow(window, true);
        return wasVisible ? TRUE : FALSE;
    }
    if (wasVisible) {
        if (!IsChild(*w)) ActivateShown(window);
        return TRUE;
    }
    Send(window, WM_SHOWWINDOW, TRUE, 0);
    w = Find(window);
    if (!w || (w->style & WS_VISIBLE)) return FALSE;
    w->style |= WS_VISIBLE;
    LayoutChanged();
    if (!IsChild(*w)) {
        RaiseToTop(window);
        AttachNative(window);
        ActivateShown(window);
    }
    RECT screen;
    // A child under a hidden ancestor keeps its new style bit but is not painted here.
    if (IsWindowVisible(window) && WindowScreenRect(window, &screen)) {
        InvalidateScreenArea(window, screen, true, true);
        EraseNow(window);
    }
    // The result is the earlier visibility, not success.
    return FALSE;
}
