// What needs painting, the synchronous erase of what became visible, and
// BeginPaint/EndPaint.
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// Searches depth first, a parent before its children. A hidden window rules out its whole subtree,
// while a window that merely fails the filter is still searched, as the filter may be one of its
// descendants.
HWND FirstToPaint(HWND window, HWND filter) {
    Window* w = Find(window);
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    if (w->invalid && (filter == 0 || IsSelfOrDescendant(window, filter))) return window;
    for (HWND child : w->children) {
        HWND found = FirstToPaint(child, filter);
        if (found) return found;
    }
    return 0;
}

}  // namespace

// Marks the window and, by recursion, its descendants. Each level passes on only the part inside
// its own rectangle, so a child is never marked beyond its parent's edges.
void InvalidateScreenArea(HWND window, const RECT& screen, bool erase, bool frame) {
    if (!IsWindowVisible(window)) return;
    Window* w = Find(window);
    RECT whole, client, part;
    if (!WindowScreenRect(window, &whole) || !ClientScreenRect(window, &client)) return;
    if (!rects::Intersect(screen, whole, &part)) return;
    RECT inClient;
    if (rects::Intersect(part, client, &inClient)) {
        RECT local = rects::Offset(inClient, -client.left, -client.top);
        // The update area is a single rectangle in client coordinates, so it grows to the bounding
        // box: (0,0,10,10) joined with (50,50,60,60) becomes (0,0,60,60).
        w->update = w->invalid ? rects::Bounding(w->update, local) : local;
        w->invalid = true;
        // Only ever set here: a later call without erase must not cancel an erase already asked
        // for.
        if (erase) w->erasePending = true;
    }
    NonClientMetrics m = NonClientFor(w->style, w->exStyle);
    bool hasFrame = m.left || m.top || m.right || m.bottom;
    // The frame needs repainting only if the area reaches outside the client rectangle.
    if (frame && hasFrame &&
        !(part.left >= client.left && part.right <= client.right && part.top >= client.top &&
          part.bottom <= client.bottom))
        w->framePending = true;
    std::vector<HWND> children = w->children;
    for (HWND child : children) InvalidateScreenArea(child, part, erase, frame);
}

// Invalidates and erases the windows on the same native window that lie below `leaving`. If
// `leaving` is no longer in the order, every window of the list is considered.
void ExposeBelow(NativeId native, const RECT& screen, HWND leaving) {
    std::vector<HWND> order = TopLevelWindowsInZOrder();
    bool below = true;
    for (HWND h : order)
        if (h == leaving) below = false;
    std::vector<HWND> exposed;
    for (HWND h : order) {
        if (h == leaving) {
            below = true;
            continue;
        }
        if (!below || NativeWindowOf(h) != native || !IsWindowVisible(h)) continue;
        InvalidateScreenArea(h, screen, true, true);
        exposed.push_back(h);
    }
    // Bottom first, so that what lies lower is erased before what covers it.
    for (auto it = exposed.rbegin(); it != exposed.rend(); ++it) EraseNow(*it);
}

// Sends the pending frame and background messages at once, parent before children. The window
// stays invalid, so its WM_PAINT is still to come.
void EraseNow(HWND window) {
    Window* w = Find(window);
    if (!w || !IsWindowVisible(window)) return;
    if (w->framePending) {
        // Cleared before the send, so that a request raised by the handler is kept. The handler
        // may also destroy the window, hence the new lookup after it.
        w->framePending = false;
        Send(window, WM_NCPAINT, 1, 0);
        w = Find(window);
        if (!w) return;
    }
    if (w->erasePending && w->invalid) {
        w->erasePending = false;
        RECT client;
        if (ClientScreenRect(window, &client)) {
            RECT screen = rects::Offset(w->update, client.left, client.top);
            HDC dc = GetDCClipped(window, false, &screen);
            LRESULT erased = Send(window, WM_ERASEBKGND, dc, 0);
            if (dc) ReleaseDC(window, dc);
            w = Find(window);
            if (!w) return;
            // A zero result means that the handler did not erase. BeginPaint passes this on in
            // fErase.
            w->paintMustErase = erased == 0;
        }
    }
    // A copy, because the messages sent to the children can change the list during the loop.
    std::vector<HWND> children = w->children;
    for (HWND child : children) EraseNow(child);
}

HWND WindowToPaint(HWND filter) {
    for (HWND top : TopLevelZOrder()) {
        HWND found = FirstToPaint(top, filter);
        if (found) return found;
    }
    return 0;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// Takes over the pending update: paints the frame if due, clears the marks, and returns a DC
// clipped to the update area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = Find(window);
    if (!w || !paint) return 0;
    if (w->framePending) {
        w->framePending = false;
        Send(window, WM_NCPAINT, 1, 0);
        w = Find(window);
        if (!w) return 0;
    }
    RECT update = w->invalid ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    bool mustErase = w->paintMustErase;
    // The marks go before WM_ERASEBKGND is sent, so that an invalidation made from there on counts
    // as new and leads to another paint.
    w->invalid = false;
    w->update = RECT{0, 0, 0, 0};
    w->erasePending = false;
    w->paintMustErase = false;
    RECT client;
    if (!ClientScreenRect(window, &client)) return 0;
    RECT screen = rects::Offset(update, client.left, client.top);
    HDC dc = GetDCClipped(window, false, &screen);
    // Erases only if EraseNow has not done so already; otherwise its remembered result stands.
    if (erase) mustErase = Send(window, WM_ERASEBKGND, dc, 0) == 0;
    paint->hdc = dc;
    paint->fErase = mustErase ? TRUE : FALSE;
    paint->rcPaint = update;
    return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
}

// Window 0 stands for all top-level windows. A rectangle is given in client coordinates, and one
// wholly outside the client area changes nothing.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (window == 0) {
        for (HWND top : TopLevelWindowsInZOrder()) InvalidateRect(top, nullptr, erase);
        return;
    }
    RECT client;
    if (!ClientScreenRect(window, &client)) return;
    RECT screen = client;
    if (rect) {
        RECT given = rects::Offset(*rect, client.left, client.top);
        if (!rects::Intersect(given, client, &screen)) return;
    }
    InvalidateScreenArea(window, screen, erase != 0, false);
}

// Without a rectangle the whole update area is dropped. A pending frame stays pending.
void ValidateRect(HWND window, const RECT* rect) {
    Window* w = Find(window);
    if (!w || !w->invalid) return;
    // The update area is one rectangle: it goes when the given one covers it.
    if (rect && !(rect->left <= w->update.left && rect->top <= w->update.top &&
                  rect->right >= w->update.right && rect->bottom >= w->update.bottom))
        return;
    w->invalid = false;
    w->update = RECT{0, 0, 0, 0};
    w->erasePending = false;
}

// Sends WM_PAINT directly to each visible invalid window, parent first. Handlers may destroy
// windows, so each is looked up again and the child list is copied.
void UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (!w) return;
    if (w->invalid && IsWindowVisible(window)) Send(window, WM_PAINT, 0, 0);
    w = Find(window);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) UpdateWindow(child);
}
