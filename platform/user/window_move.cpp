// MoveWindow: the window is painted afresh where it now is, and what it
// left is painted by the windows below.
#include "platform/user/layout_generation.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

using namespace platform;
using namespace platform::user;

// Stores a window's new rectangle, tells its procedure, then repaints both the area it left and
// the one it now takes. What concerns the old place is read before the rectangle is replaced. An
// unchanged rectangle returns TRUE with no message, and the unnamed last parameter has no effect.
BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL) {
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return FALSE;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    RECT next{x, y, (int16_t)(x + width), (int16_t)(y + height)};
    RECT old = w->rect;
    if (rects::Equal(old, next)) return TRUE;
    RECT oldScreen{};
    WindowScreenRect(window, &oldScreen);
    NativeId native = NativeWindowOf(window);
    bool shown = IsWindowVisible(window) != 0;
    bool child = IsChild(*w);
    bool sharedNative = !child && w->host != 0;
    w->rect = next;
    LayoutChanged();
    if (!child) MoveOwnNative(window);

    // From 10,10,110,60 to 20,10,120,60 the left edge differs but the width stays 100, so WM_MOVE
    // is sent and WM_SIZE is not.
    bool moved = old.left != next.left || old.top != next.top;
    bool sized = (old.right - old.left) != width || (old.bottom - old.top) != height;
    RECT client;
    if (moved && ClientScreenRect(window, &client)) {
        // WM_MOVE carries the corner of the client area, not of the frame: in the parent's client
        // coordinates for a child, on the screen otherwise.
        POINT origin{client.left, client.top};
        if (child) ScreenToClient(w->parent, &origin);
        Send(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    RECT local;
    GetClientRect(window, &local);
    if (sized && Find(window)) Send(window, WM_SIZE, 0, MAKELPARAM(local.right, local.bottom));

    if (!shown || !Find(window)) return TRUE;
    // Pixels do not travel with the window: it is painted afresh.
    if (child) {
        // Looked up afresh, since the handlers above may have destroyed windows.
        Window* parent = Find(Find(window)->parent);
        if (parent) {
            InvalidateScreenArea(parent->handle, oldScreen, true, false);
            EraseNow(parent->handle);
        }
    } else if (sharedNative) {
        ExposeBelow(native, oldScreen, window);
    }
    RECT screen;
    if (WindowScreenRect(window, &screen)) {
        InvalidateScreenArea(window, screen, true, true);
        EraseNow(window);
    }
    return TRUE;
}
