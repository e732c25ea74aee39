#include "platform/gdi/pending_fills.h"

namespace platform {

namespace {

struct PendingFill {
    uint32_t* row;  // null until a tile fill's tile is looked up
    int count;
    uint32_t pixel;
    TileRun lit;  // no tile for a flat buffer's fill
    bool makesTile;
};

PendingFill pending[kWaitingFillRows];

void Add(const PendingFill& fill) {
    if (pending_fills::waiting == kWaitingFillRows) pending_fills::WriteAll();
    pending[pending_fills::waiting++] = fill;
}

// Every waiting fill's tile, in order (a black fill finds a tile an earlier
// fill made), each row and its bits asked for as soon as its place is known.
void LookUpTiles() {
    for (int i = 0; i < pending_fills::waiting; ++i) {
        PendingFill& f = pending[i];
        if (f.row || !f.lit.tiles) continue;
        PixelTiles& tiles = *f.lit.tiles;
        uint32_t* tile = tiles.tile(f.lit.cell);
        if (!tile && !f.makesTile) {
            f.count = 0;
            f.lit = TileRun{};
            continue;
        }
        if (!tile) tile = tiles.makeTile(f.lit.cell);
        f.row = tile + ((size_t)f.lit.row << kTileShift) + f.lit.column;
        __builtin_prefetch(f.row, 1);
        __builtin_prefetch(tiles.rowBits(f.lit.cell, f.lit.row), 1);
    }
}

}  // namespace

namespace pending_fills {

int waiting = 0;

void WriteAll() {
    LookUpTiles();
    for (int i = 0; i < waiting; ++i) {
        const PendingFill& f = pending[i];
        f.lit.filled(f.count, f.pixel);
        for (int k = 0; k < f.count; ++k) f.row[k] = f.pixel;
    }
    waiting = 0;
}

}  // namespace pending_fills

void FillLater(uint32_t* row, int count, uint32_t pixel) {
    Add(PendingFill{row, count, pixel, TileRun{}, false});
}

void FillTileLater(PixelTiles& tiles, size_t cell, int row, int column, int count, uint32_t pixel,
                   bool makesTile) {
    Add(PendingFill{nullptr, count, pixel, TileRun{&tiles, cell, row, column}, makesTile});
}

void DropPendingFills() { pending_fills::waiting = 0; }

}  // namespace platform
