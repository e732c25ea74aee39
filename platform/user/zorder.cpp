// The z-order of top-level windows (topmost band first) and what of a window
// can be drawn on.
#include <algorithm>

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
}

void RemoveTopLevel(HWND window) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), window), zOrder.end());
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

void ForgetVisibleCache();

void ResetZOrder() {
    zOrder.clear();
    ForgetVisibleCache();
}

}  // namespace platform::user

namespace platform {

using namespace user;

std::vector<HWND> TopLevelWindowsInZOrder() { return user::zOrder; }

HWND OwnerOf(HWND window) {
    Window* w = Find(window);
    if (!w || IsChild(*w)) return 0;
    return w->owner;
}

namespace {

// What the visible parts of a top-level window depend on: its own state and
// that of every top-level window. The show asks for them a few hundred
// times a tick while nothing of this changes.
struct TopLevelState {
    HWND window;
    DWORD style;
    RECT rect;
    NativeId native;
    HWND host;
};

struct VisibleCache {
    HWND window = 0;
    bool whole = false;
    DWORD style = 0;
    RECT area{};
    RECT nativeBounds{};
    std::vector<TopLevelState> states;
    std::vector<RECT> parts;
};
VisibleCache visibleCache;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void CaptureTopLevels(std::vector<TopLevelState>& out) {
    out.clear();
    for (HWND other : zOrder) {
        Window* o = Find(other);
        if (o) out.push_back({other, o->style, o->rect, o->native, o->host});
    }
}

bool SameStates(const std::vector<TopLevelState>& a, const std::vector<TopLevelState>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const TopLevelState &x = a[i], &y = b[i];
        if (x.window != y.window || x.style != y.style || x.native != y.native || x.host != y.host ||
            !SameRect(x.rect, y.rect))
            return false;
    }
    return true;
}

std::vector<RECT> ComputeVisibleRects(HWND window, bool wholeWindow);

}  // namespace

void user::ForgetVisibleCache() { visibleCache = VisibleCache{}; }

std::vector<RECT> VisibleRects(HWND window, bool wholeWindow) {
    Window* w = Find(window);
    if (!w || IsChild(*w) || (w->style & WS_CLIPCHILDREN)) return ComputeVisibleRects(window, wholeWindow);
    RECT area;
    if (!(wholeWindow ? WindowScreenRect(window, &area) : ClientScreenRect(window, &area)))
        return {};
    RECT nativeBounds{};
    NativeBounds(NativeWindowOf(window), &nativeBounds);
    static std::vector<TopLevelState> now;
    CaptureTopLevels(now);
    VisibleCache& c = visibleCache;
    if (c.window == window && c.whole == wholeWindow && c.style == w->style && SameRect(c.area, area) &&
        SameRect(c.nativeBounds, nativeBounds) && SameStates(c.states, now))
        return c.parts;
    c.window = window;
    c.whole = wholeWindow;
    c.style = w->style;
    c.area = area;
    c.nativeBounds = nativeBounds;
    c.states = now;
    c.parts = ComputeVisibleRects(window, wholeWindow);
    return c.parts;
}

namespace {

std::vector<RECT> ComputeVisibleRects(HWND window, bool wholeWindow) {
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

}  // namespace

}  // namespace platform
