// Where one drawing call lands: the DC's window resolved to its native
// pixel buffer, with the parts that may be painted computed at the time of
// the call (so a window that came up above since GetDC is never painted
// over), and the damage the call leaves for the window manager to present.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/pending_fills.h"
#include "platform/pixel_tiles.h"
#include "platform/types.h"

namespace platform {

// What a drawing call does where a tile is black and has no memory: most
// calls make the tile, one that writes black leaves it be.
enum class WhereBlack { MakeTile, LeaveBe };

template <typename Span>
constexpr bool kKeepsTileBits = std::is_invocable_v<Span&, uint32_t*, int, int, int, TileRun>;
// A span that takes a tile's cell rather than its pixels (a fill that waits)
// looks the tile up, or makes it, itself when it is written.
template <typename Span>
constexpr bool kTakesCells = std::is_invocable_v<Span&, PixelTiles&, size_t, int, int, int>;

// The runs of buffer rectangle [cl, cr) x [ct, cb) tile by tile, so that
// each tile is looked up and made once for all its rows.
template <WhereBlack kBlack, typename Span>
void ForEachTiledRun(PixelTiles& tiles, int cl, int ct, int cr, int cb, int originX, int originY,
                     Span& span) {
    for (int band = ct >> kTileShift; band <= (cb - 1) >> kTileShift; ++band) {
        const int y0 = std::max(ct, band << kTileShift);
        const int y1 = std::min(cb, (band + 1) << kTileShift);
        for (int column = cl >> kTileShift; column <= (cr - 1) >> kTileShift; ++column) {
            const int x0 = std::max(cl, column << kTileShift);
            const int count = std::min(cr, (column + 1) << kTileShift) - x0;
            const size_t cell = tiles.cell(column, band);
            if constexpr (kTakesCells<Span>) {
                for (int y = y0; y < y1; ++y)
                    span(tiles, cell, y & kTileMask, x0 & kTileMask, count);
                continue;
            }
            uint32_t* tile = tiles.tile(cell);
            if (!tile) {
                if constexpr (kBlack == WhereBlack::LeaveBe) continue;
                tile = tiles.makeTile(cell);
            }
            uint32_t* row = tile + ((y0 & kTileMask) << kTileShift) + (x0 & kTileMask);
            const int within = x0 & kTileMask;
            for (int y = y0; y < y1; ++y, row += kTileSide) {
                if constexpr (kKeepsTileBits<Span>) {
                    span(row, count, x0 - originX, y - originY,
                         TileRun{&tiles, cell, y & kTileMask, within});
                } else {
                    span(row, count, x0 - originX, y - originY);
                    tiles.wrote(cell, y & kTileMask, within, count, LitBits(row, count));
                }
            }
        }
    }
}

// Made for each drawing call, a few hundred a tick: only what is read of a
// target that could not be opened is set here (clearing all of it was a
// third of PatBlt's time); OpenTarget sets the rest.
struct DrawTarget {
    HDC handle;
    DeviceContext* dc;
    NativeId native = 0;
    PixelBuffer buffer;
    // Buffer position of the DC's (0, 0).
    int originX;
    int originY;
    // Buffer rectangles that may be painted, disjoint: the DC's resolved
    // ones, or `narrowed` once IntersectTargetClip has cut them down.
    const RECT* clips;
    size_t clipCount;
    std::vector<RECT> narrowed;
    // Screen position of the buffer's (0, 0), for the damage.
    POINT nativeOrigin;
    // Bounding box of what was written, in buffer coordinates.
    int damageLeft = INT_MAX;
    int damageTop = INT_MAX;
    int damageRight = INT_MIN;
    int damageBottom = INT_MIN;

    DrawTarget() {}
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;
    ~DrawTarget();  // reports the damage
};

// False when the DC is no live DC, or its window cannot be drawn on now
// (destroyed, hidden, fully covered); the DC itself is still filled in.
// A target lives for one drawing call: the next OpenTarget of the same DC
// may rework what it points at.
bool OpenTarget(HDC dc, DrawTarget& target);
// The same for a DC the caller has looked up already (null when it is none).
bool OpenTarget(HDC dc, DeviceContext* state, DrawTarget& target);
// Narrows the paintable parts to a rectangle in DC coordinates.
void IntersectTargetClip(DrawTarget& target, int left, int top, int right, int bottom);

// Calls span(row, count, x, y) for each visible run of pixels of the DC
// rectangle [left, right) x [top, bottom): `row` points at the buffer pixel
// of DC position (x, y), and the run goes `count` pixels to the right.
// The fills still waiting are written first; ForEachClippedSpan leaves them
// waiting, for a fill that waits in turn. A span that takes a fifth
// argument, the run's TileRun, keeps a tiled buffer's bits itself (a fill);
// for any other the run is read back once written.
template <WhereBlack kBlack = WhereBlack::MakeTile, typename Span>
void ForEachClippedSpan(DrawTarget& t, int left, int top, int right, int bottom, Span span) {
    if (!HasPixels(t.buffer)) return;
    long l = (long)left + t.originX, tp = (long)top + t.originY;
    long r = (long)right + t.originX, b = (long)bottom + t.originY;
    for (size_t i = 0; i < t.clipCount; ++i) {
        const RECT& c = t.clips[i];
        int cl = (int)std::max<long>(l, c.left), ct = (int)std::max<long>(tp, c.top);
        int cr = (int)std::min<long>(r, c.right), cb = (int)std::min<long>(b, c.bottom);
        if (cl >= cr || ct >= cb) continue;
        if (t.buffer.tiles) {
            ForEachTiledRun<kBlack>(*t.buffer.tiles, cl, ct, cr, cb, t.originX, t.originY, span);
        } else {
            for (int y = ct; y < cb; ++y) {
                uint32_t* row = t.buffer.pixels + (size_t)y * t.buffer.pitch + cl;
                if constexpr (kKeepsTileBits<Span>)
                    span(row, cr - cl, cl - t.originX, y - t.originY, TileRun{});
                else
                    span(row, cr - cl, cl - t.originX, y - t.originY);
            }
        }
        t.damageLeft = std::min(t.damageLeft, cl);
        t.damageTop = std::min(t.damageTop, ct);
        t.damageRight = std::max(t.damageRight, cr);
        t.damageBottom = std::max(t.damageBottom, cb);
    }
}

template <WhereBlack kBlack = WhereBlack::MakeTile, typename Span>
void ForEachVisibleSpan(DrawTarget& t, int left, int top, int right, int bottom, Span span) {
    WritePendingFills();
    ForEachClippedSpan<kBlack>(t, left, top, right, bottom, span);
}

// Whether a DC position may be painted or read, and its pixel there.
bool IsVisible(DrawTarget& t, int x, int y);
uint32_t VisiblePixel(DrawTarget& t, int x, int y);  // 0 where it is not visible
// Sets one pixel where it may be painted.
void PutPixel(DrawTarget& t, int x, int y, uint32_t pixel);

// Fills a DC rectangle with a colour, or combines it with what is there.
void FillSolid(DrawTarget& t, int left, int top, int right, int bottom, uint32_t pixel);
void FillXor(DrawTarget& t, int left, int top, int right, int bottom, uint32_t mask);

}  // namespace platform
