// Fills of a few pixels (the show's stars, a couple of hundred a tick, each
// on a row far from the last) wait, and are written all in one run: the
// processor overlaps the memory fetches of a run of scattered stores, where
// the same stores spread between the drawing calls that make them each wait
// their turn (measured: the whole show took a fifth more CPU so, and a tenth
// more when each line was asked for ahead with a prefetch). In a tiled
// buffer even the tile is looked up only then: each star lies in a tile of
// its own, whose entry, pixels and bits would be three waits in a row.
// Whatever else reads or writes pixels, and every call into the backend
// (which may present, move or free a buffer), writes them first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixel_tiles.h"

namespace platform {

// The widest and tallest fill that waits.
constexpr int kSmallFill = 8;
// How many rows of fills wait at most: a tick's stars.
constexpr int kWaitingFillRows = 256;

// Writes `count` (at most kSmallFill) pixels from `row` of a flat buffer
// later, in order with the other waiting fills.
void FillLater(uint32_t* row, int count, uint32_t pixel);
// The same for a row of a tile, from `column` on, which is made then unless
// `makesTile` is false (a black fill leaves a black tile be); its bits are
// kept as the pixels are written.
void FillTileLater(PixelTiles& tiles, size_t cell, int row, int column, int count, uint32_t pixel,
                   bool makesTile);
// Forgets them unwritten, for a reset whose buffers are gone.
void DropPendingFills();

namespace pending_fills {
extern int waiting;
void WriteAll();
}  // namespace pending_fills

// Writes every waiting fill; asked before every pixel access, so kept inline.
inline void WritePendingFills() {
    if (pending_fills::waiting != 0) pending_fills::WriteAll();
}

}  // namespace platform
