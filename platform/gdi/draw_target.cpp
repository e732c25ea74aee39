/*
 * Resolves a DC to the buffer it draws on, writes solid, xor and single-pixel output through the
 * visible clip rectangles, and reports the area touched when the target goes out of scope. A
 * caller opens a DrawTarget, may narrow its clip, and then draws. Writes widen a damage box in
 * buffer coordinates, which the destructor moves to screen coordinates. Small solid fills are left
 * waiting, so the calls that read or write pixels at once have the waiting ones written first.
 */
#include "platform/gdi/draw_target.h"

#include "platform/gdi/target_cache.h"
#include "platform/user.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// The overload taking a cell makes kTakesCells true, so on a tiled buffer the tile is neither
// looked up nor made until the fill is written. The row overload serves a plain buffer.
template <WhereBlack kBlack>
struct WaitingFill {
    uint32_t pixel;
    void operator()(uint32_t* row, int count, int, int, TileRun) const {
        FillLater(row, count, pixel);
    }
    void operator()(PixelTiles& tiles, size_t cell, int row, int column, int count) const {
        FillTileLater(tiles, cell, row, column, count, pixel, kBlack == WhereBlack::MakeTile);
    }
};

template <WhereBlack kBlack>
void FillSolidIn(DrawTarget& t, int left, int top, int right, int bottom, uint32_t pixel) {
    // Both sides must be small, measured before clipping. The large path goes through
    // ForEachVisibleSpan because it writes at once: an older fill still waiting would otherwise
    // land on top of it.
    if (right - left <= kSmallFill && bottom - top <= kSmallFill) {
        ForEachClippedSpan<kBlack>(t, left, top, right, bottom, WaitingFill<kBlack>{pixel});
        return;
    }
    ForEachVisibleSpan<kBlack>(t, left, top, right, bottom,
                               [pixel](uint32_t* row, int count, int, int, TileRun lit) {
                                   std::fill(row, row + count, pixel);
                                   // Taking a TileRun means the row is not read back after the
                                   // write, so the span has to record the tile's bits itself.
                                   lit.filled(count, pixel);
                               });
}

}  // namespace

DrawTarget::~DrawTarget() {
    // The box starts inside out (INT_MAX to INT_MIN), so a target that wrote nothing stops here.
    if (native == 0 || damageLeft >= damageRight || damageTop >= damageBottom) return;
    RECT screen;
    screen.left = (int16_t)(damageLeft + nativeOrigin.x);
    screen.top = (int16_t)(damageTop + nativeOrigin.y);
    screen.right = (int16_t)(damageRight + nativeOrigin.x);
    screen.bottom = (int16_t)(damageBottom + nativeOrigin.y);
    AddDrawnDamage(native, screen, buffer);
}

bool OpenTarget(HDC handle, DrawTarget& t) { return OpenTarget(handle, LookupDC(handle), t); }

bool OpenTarget(HDC handle, DeviceContext* state, DrawTarget& t) {
    t.handle = handle;
    t.dc = state;
    // Cleared before the early returns, so a target that failed to open has no rectangles to walk.
    t.clips = nullptr;
    t.clipCount = 0;
    if (!t.dc || t.dc->window == 0) return false;
    const ResolvedTarget& r = ResolveTarget(*t.dc);
    if (!r.drawable) return false;
    t.native = r.native;
    t.buffer = r.buffer;
    t.originX = r.originX;
    t.originY = r.originY;
    t.nativeOrigin = r.nativeOrigin;
    t.clips = r.clips.data();
    t.clipCount = r.clips.size();
    return true;
}

void IntersectTargetClip(DrawTarget& t, int left, int top, int right, int bottom) {
    long l = (long)left + t.originX, tp = (long)top + t.originY;
    long r = (long)right + t.originX, b = (long)bottom + t.originY;
    // Works on a copy, as the rectangles belong to the resolved DC and must outlast this call's
    // narrowing. A second call cuts the already narrowed set further.
    std::vector<RECT> kept(t.clips, t.clips + t.clipCount);
    rects::ClipAll(kept, rects::Saturated(l, tp, r, b));
    t.narrowed.swap(kept);
    t.clips = t.narrowed.data();
    t.clipCount = t.narrowed.size();
}

namespace {

// The buffer position of a DC position that may be painted or read.
bool VisibleAt(DrawTarget& t, int x, int y, int& bx, int& by) {
    // Must come before the pixel is touched: a read would miss a waiting fill, and a written pixel
    // would be covered by it later.
    WritePendingFills();
    if (!HasPixels(t.buffer)) return false;
    long lx = (long)x + t.originX, ly = (long)y + t.originY;
    for (size_t i = 0; i < t.clipCount; ++i) {
        const RECT& c = t.clips[i];
        if (lx >= c.left && lx < c.right && ly >= c.top && ly < c.bottom) {
            bx = (int)lx;
            by = (int)ly;
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsVisible(DrawTarget& t, int x, int y) {
    int bx, by;
    return VisibleAt(t, x, y, bx, by);
}

// Black is 0 too, so a caller that must tell black from hidden has to ask IsVisible.
uint32_t VisiblePixel(DrawTarget& t, int x, int y) {
    int bx, by;
    return VisibleAt(t, x, y, bx, by) ? PixelAt(t.buffer, bx, by) : 0;
}

void PutPixel(DrawTarget& t, int x, int y, uint32_t pixel) {
    int bx, by;
    if (!VisibleAt(t, x, y, bx, by)) return;
    SetPixelAt(t.buffer, bx, by, pixel);
    t.damageLeft = std::min(t.damageLeft, bx);
    t.damageTop = std::min(t.damageTop, by);
    // Right and bottom are exclusive: a lone pixel at (5, 7) gives the box 5..6 by 7..8.
    t.damageRight = std::max(t.damageRight, bx + 1);
    t.damageBottom = std::max(t.damageBottom, by + 1);
}

void FillSolid(DrawTarget& t, int left, int top, int right, int bottom, uint32_t pixel) {
    // A screen-sized window is erased black before anything is drawn on it:
    // writing those pixels would cost more than all the rest of the start.
    if (pixel == 0) {
        if (StillBlank(t.native, t.buffer)) return;
        // Tiles without memory already count as black and stay unmade, yet the damage box still
        // grows over them.
        FillSolidIn<WhereBlack::LeaveBe>(t, left, top, right, bottom, 0);
    } else {
        FillSolidIn<WhereBlack::MakeTile>(t, left, top, right, bottom, pixel);
    }
}

// The same mask twice restores the colour: 0x00FF00 with 0xFFFFFF gives 0xFF00FF, then 0x00FF00
// again. The top byte is cleared each time.
void FillXor(DrawTarget& t, int left, int top, int right, int bottom, uint32_t mask) {
    ForEachVisibleSpan(t, left, top, right, bottom, [mask](uint32_t* row, int count, int, int) {
        for (int i = 0; i < count; ++i) row[i] = (row[i] ^ mask) & 0xFFFFFFu;
    });
}

}  // namespace platform
