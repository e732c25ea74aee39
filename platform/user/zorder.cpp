// The z-order of top-level windows (topmost band first) and what of a window
// can be drawn on.
#include <algorithm>

#include "platform/user/layout_generation.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

std::vector<HWND> zOrder;  // topmost first

size_t TopOfBand(bool topmost) {
    if (topmost) return 0;
    size_t i = 0;
    while (i < zOrder.size() && EffectiveTopmost(zOrder[i])) ++i;
    return i;
}

}  // namespace

bool EffectiveTopmost(HWND window) {
    // Owned windows live in their owner's band or above it.
    for (int depth = 0; window && depth < 64; ++depth) {
        Window* w = Find(window);
        if (!w) return false;
        if (w->exStyle & WS_EX_TOPMOST) return true;
        window = w->owner;
    }
    return false;
}

bool IsOwnedBy(HWND window, HWND owner) {
    Window* w = Find(window);
    for (int depth = 0; w && w->owner && depth < 64; ++depth) {
        if (w->owner == owner) return true;
        w = Find(w->owner);
    }
    return false;
}

void InsertTopLevel(HWND window) {
    RemoveTopLevel(window);
    zOrder.insert(zOrder.begin() + (long)TopOfBand(EffectiveTopmost(window)), window);
    LayoutChanged();
}

void RemoveTopLevel(HWND window) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), window), zOrder.end());
    LayoutChanged();
}

void RaiseToTop(HWND window) {
    if (std::find(zOrder.begin(), zOrder.end(), window) == zOrder.end()) return;
    // The window first, then the windows it owns from the lowest up, each to
    // the top of its band: the owned ones end above it in their old order.
    std::vector<HWND> owned;
    for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it)
        if (IsOwnedBy(*it, window)) owned.push_back(*it);
    InsertTopLevel(window);
    for (HWND h : owned) InsertTopLevel(h);
}

void ResetZOrder() {
    zOrder.clear();
    LayoutChanged();
}

}  // namespace platform::user

namespace platform {

using namespace user;

std::vector<HWND> TopLevelWindowsInZOrder() { return user::zOrder; }

const std::vector<HWND>& TopLevelZOrder() { return user::zOrder; }

HWND OwnerOf(HWND window) {
    Window* w = Find(window);
    if (!w || IsChild(*w)) return 0;
    return w->owner;
}

HWND TopLevelHolder(HWND window) {
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    return window;
}

std::vector<RECT> VisibleRects(HWND window, bool wholeWindow) {
    std::vector<RECT> parts;
    if (!IsWindowVisible(window)) return parts;
    RECT area;
    if (!(wholeWindow ? WindowScreenRect(window, &area) : ClientScreenRect(window, &area)))
        return parts;
    if (rects::IsEmpty(area)) return parts;
    parts.push_back(area);

    NativeId native = NativeWindowOf(window);
    RECT bounds;
    if (native == 0 || !NativeBounds(native, &bounds)) return {};
    rects::ClipAll(parts, bounds);

    // Up the parent chain: inside every ancestor's client area, and not under
    // a sibling above (earlier siblings lie above later ones) where clipped.
    HWND current = window;
    Window* w = Find(window);
    while (w && IsChild(*w) && !parts.empty()) {
        Window* parent = Find(w->parent);
        if (!parent) break;
        RECT parentClient;
        if (!ClientScreenRect(parent->handle, &parentClient)) return {};
        rects::ClipAll(parts, parentClient);
        // As on Windows, siblings overlap freely unless the lower one asks to
        // be clipped (a group box lies over the controls inside it).
        Window* cur = Find(current);
        bool clipSiblings = cur && (cur->style & WS_CLIPSIBLINGS);
        for (HWND sibling : parent->children) {
            if (sibling == current || !clipSiblings) break;
            Window* s = Find(sibling);
            RECT r;
            if (s && (s->style & WS_VISIBLE) && WindowScreenRect(sibling, &r))
                rects::SubtractAll(parts, r);
        }
        current = parent->handle;
        w = parent;
    }
    // Children of a WS_CLIPCHILDREN window are not painted over.
    Window* self = Find(window);
    if (self && (self->style & WS_CLIPCHILDREN)) {
        for (HWND child : self->children) {
            Window* c = Find(child);
            RECT r;
            if (c && (c->style & WS_VISIBLE) && WindowScreenRect(child, &r))
                rects::SubtractAll(parts, r);
        }
    }
    // Top-level windows above, drawn into the same native window.
    HWND top = current;
    for (HWND other : zOrder) {
        if (other == top) break;
        Window* o = Find(other);
        if (!o || !(o->style & WS_VISIBLE) || NativeWindowOf(other) != native) continue;
        rects::SubtractAll(parts, o->rect);
    }
    return parts;
}

}  // namespace platform
