#include "platform/gdi/target_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/pixel_tiles.h"
#include "platform/user/layout_generation.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// What a resolved target was worked out from.
struct Key {
    uint32_t generation = 0;  // 0: nothing worked out yet
    uint32_t backendCalls = 0;
    HWND window = 0;
    bool wholeWindow = false;
    bool hasScreenClip = false;
    RECT screenClip{};
};

struct Entry {
    Key key;
    ResolvedTarget target;
};

// By DC slot: the DC table hands out its slots again after ReleaseDC, and
// the key tells a new DC in an old slot apart.
std::vector<Entry> entries;

bool SameBuffer(const PixelBuffer& a, const PixelBuffer& b) {
    return a.pixels == b.pixels && a.tiles == b.tiles && a.width == b.width &&
           a.height == b.height && a.pitch == b.pitch;
}

Key KeyOf(const DeviceContext& dc) {
    Key k;
    k.generation = LayoutGeneration();
    k.backendCalls = BackendCallCount();
    k.window = dc.window;
    k.wholeWindow = dc.wholeWindow;
    k.hasScreenClip = dc.hasScreenClip;
    if (dc.hasScreenClip) k.screenClip = dc.screenClip;
    return k;
}

void ClipTo(std::vector<RECT>& clips, long left, long top, long right, long bottom) {
    rects::ClipAll(clips, rects::Saturated(left, top, right, bottom));
}

void Resolve(const DeviceContext& dc, ResolvedTarget& t) {
    t.drawable = false;
    t.native = 0;
    t.buffer = PixelBuffer{};
    t.clips.clear();
    HWND window = dc.window;
    RECT area;
    bool known = dc.wholeWindow ? WindowScreenRect(window, &area) : ClientScreenRect(window, &area);
    if (!known) return;
    t.native = NativeWindowOf(window);
    if (t.native == 0) return;
    t.buffer = NativePixels(t.native);
    if (!HasPixels(t.buffer) || t.buffer.width <= 0 || t.buffer.height <= 0) return;
    POINT o = NativeOrigin(t.native);
    t.nativeOrigin = o;
    t.originX = area.left - o.x;
    t.originY = area.top - o.y;

    std::vector<RECT> visible = VisibleRects(window, dc.wholeWindow);
    t.clips.assign(visible.begin(), visible.end());
    for (RECT& c : t.clips) {
        c.left = (int16_t)(c.left - o.x);
        c.right = (int16_t)(c.right - o.x);
        c.top = (int16_t)(c.top - o.y);
        c.bottom = (int16_t)(c.bottom - o.y);
    }
    ClipTo(t.clips, 0, 0, t.buffer.width, t.buffer.height);
    if (dc.hasScreenClip) {
        const RECT& s = dc.screenClip;
        ClipTo(t.clips, (long)s.left - o.x, (long)s.top - o.y, (long)s.right - o.x,
               (long)s.bottom - o.y);
    }
    t.drawable = !t.clips.empty();
}

#ifndef NDEBUG
// Debug builds work every reused target out again: a change of the layout
// that forgot to move the generation on, or a buffer that a backend changed
// without being called, shows up in any test that draws.
void CheckAgainstFresh(const DeviceContext& dc, const ResolvedTarget& kept) {
    static ResolvedTarget fresh;
    Resolve(dc, fresh);
    bool same = fresh.drawable == kept.drawable && fresh.native == kept.native &&
                SameBuffer(fresh.buffer, kept.buffer) && fresh.originX == kept.originX &&
                fresh.originY == kept.originY && fresh.clips.size() == kept.clips.size();
    for (size_t i = 0; same && i < fresh.clips.size(); ++i)
        same = rects::Equal(fresh.clips[i], kept.clips[i]);
    if (same) return;
    std::fprintf(stderr,
                 "quorin: the drawing target of window %04x was reused after its layout "
                 "or buffer changed; a change of windows did not call LayoutChanged, or "
                 "a backend changed a buffer while it was not called\n",
                 (unsigned)dc.window);
    std::abort();
}
#endif

}  // namespace

const ResolvedTarget& ResolveTarget(const DeviceContext& dc) {
    size_t slot = (size_t)(&dc - DCTableBegin());
    if (slot >= entries.size()) entries.resize(slot + 1);
    Entry& e = entries[slot];
    Key& k = e.key;
    bool same = k.generation == LayoutGeneration() && k.window == dc.window &&
                k.wholeWindow == dc.wholeWindow && k.hasScreenClip == dc.hasScreenClip &&
                (!dc.hasScreenClip || rects::Equal(k.screenClip, dc.screenClip));
    // A call into the backend since may have given the window another buffer
    // (a window surface is got anew after the window was resized from
    // outside); most calls (the clock, the screen size) leave it as it was.
    if (same && k.backendCalls != BackendCallCount()) {
        same = SameBuffer(e.target.buffer, NativePixels(e.target.native));
        if (same) k.backendCalls = BackendCallCount();
    }
    if (same) {
#ifndef NDEBUG
        CheckAgainstFresh(dc, e.target);
#endif
        return e.target;
    }
    Resolve(dc, e.target);
    e.key = KeyOf(dc);
    return e.target;
}

}  // namespace platform
