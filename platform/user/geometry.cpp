// Window and client rectangles, the frame geometry by style, and the
// conversions between client and screen coordinates.
#include "platform/user/layout_generation.h"
#include "platform/user/monitors.h"
#include "platform/user/rect_ops.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform {

// Windows 3.1 on VGA: a caption bar of 18 pixels with a one-pixel line under
// it (19 in all, 20 with the top border line); a dialog frame of 4 pixels
// (outer line, two pixels of frame, inner line); a plain border of 1 pixel.
constexpr int16_t kCaptionHeight = 19;
constexpr int16_t kDialogFrame = 4;
constexpr int16_t kThickFrame = 4;
constexpr int16_t kBorder = 1;

NonClientMetrics NonClientFor(DWORD style, DWORD exStyle) {
    NonClientMetrics m;
    bool caption = (style & WS_CAPTION) == WS_CAPTION;
    // DS_MODALFRAME shares its bit with control styles, so it counts only
    // for windows that are not children.
    bool dialogFrame = (exStyle & WS_EX_DLGMODALFRAME) ||
                       (!(style & WS_CHILD) && (style & DS_MODALFRAME)) ||
                       (style & WS_CAPTION) == WS_DLGFRAME;
    int16_t frame = 0;
    if (dialogFrame)
        frame = kDialogFrame;
    else if (style & WS_THICKFRAME)
        frame = kThickFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    // Frames and captions grow with the screen's resolution, as the dialogs inside them do.
    frame = (int16_t)ScaleForDpi(frame);
    m.left = m.right = m.bottom = frame;
    m.top = frame;
    if (caption) {
        m.captionHeight = (int16_t)ScaleForDpi(kCaptionHeight);
        m.top = (int16_t)(frame + m.captionHeight);
    }
    return m;
}

bool WindowScreenRect(HWND window, RECT* rect) {
    using namespace user;
    Window* w = Find(window);
    if (!w) return false;
    RECT r = w->rect;
    if (IsChild(*w)) {
        RECT parentClient;
        if (!ClientScreenRect(w->parent, &parentClient)) return false;
        r = rects::Offset(r, parentClient.left, parentClient.top);
    }
    *rect = r;
    return true;
}

bool ClientScreenRect(HWND window, RECT* rect) {
    using namespace user;
    Window* w = Find(window);
    if (!w) return false;
    // The desktop's client area is where a program centres its windows: the
    // monitor that holds the pointer. Its window stays the whole screen.
    if (IsDesktop(window)) {
        *rect = PointerMonitorArea();
        return true;
    }
    RECT r;
    if (!WindowScreenRect(window, &r)) return false;
    NonClientMetrics m = NonClientFor(w->style, w->exStyle);
    RECT c{(int16_t)(r.left + m.left), (int16_t)(r.top + m.top), (int16_t)(r.right - m.right),
           (int16_t)(r.bottom - m.bottom)};
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    *rect = c;
    return true;
}

}  // namespace platform

namespace platform::user {

namespace {
HWND desktop = 0;

HWND DeepestChildAt(HWND parent, POINT screen) {
    Window* p = Find(parent);
    if (!p) return parent;
    RECT client;
    if (!ClientScreenRect(parent, &client) || !rects::Contains(client, screen)) return parent;
    for (HWND child : p->children) {
        Window* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT r;
        if (!WindowScreenRect(child, &r) || !rects::Contains(r, screen)) continue;
        // A disabled child takes no input: its parent gets it.
        if (c->style & WS_DISABLED) return parent;
        // A child that calls itself transparent (a group box) lets the point
        // through to the siblings beneath it.
        if ((int16_t)Send(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
            continue;
        return DeepestChildAt(child, screen);
    }
    return parent;
}
}  // namespace

bool IsDesktop(HWND window) { return window != 0 && window == desktop; }
void ResetDesktop() { desktop = 0; }

HWND WindowAt(POINT screen, HWND* disabledTop) {
    if (disabledTop) *disabledTop = 0;
    for (HWND top : TopLevelWindowsInZOrder()) {
        Window* w = Find(top);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (!rects::Contains(w->rect, screen)) continue;
        if (w->style & WS_DISABLED) {
            if (disabledTop) *disabledTop = top;
            return 0;
        }
        return DeepestChildAt(top, screen);
    }
    return 0;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

void GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) return;
    if (!WindowScreenRect(window, rect)) *rect = RECT{0, 0, 0, 0};
}

void GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return;
    RECT c;
    if (!ClientScreenRect(window, &c)) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    *rect = RECT{0, 0, (int16_t)(c.right - c.left), (int16_t)(c.bottom - c.top)};
}

void ClientToScreen(HWND window, LPPOINT point) {
    RECT c;
    if (!point || !ClientScreenRect(window, &c)) return;
    point->x = (int16_t)(point->x + c.left);
    point->y = (int16_t)(point->y + c.top);
}

void ScreenToClient(HWND window, LPPOINT point) {
    RECT c;
    if (!point || !ClientScreenRect(window, &c)) return;
    point->x = (int16_t)(point->x - c.left);
    point->y = (int16_t)(point->y - c.top);
}

HWND GetDesktopWindow() {
    if (desktop && Find(desktop)) return desktop;
    Window& w = Create();
    w.style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    int16_t width = 640, height = 480;
    if (HasBackend()) {
        width = (int16_t)CurrentBackend().screenWidth();
        height = (int16_t)CurrentBackend().screenHeight();
    }
    w.rect = RECT{0, 0, width, height};
    LayoutChanged();
    desktop = w.handle;
    return desktop;
}

HWND WindowFromPoint(POINT point) {
    HWND hit = WindowAt(point, nullptr);
    return hit ? hit : GetDesktopWindow();
}
