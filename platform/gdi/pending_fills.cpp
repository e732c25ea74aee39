#include "platform/gdi/pending_fills.h"

namespace platform {

namespace {

struct PendingFill {
    uint32_t* row;
    int count;
    uint32_t pixel;
    TileRun lit;
};

PendingFill pending[kWaitingFillRows];

}  // namespace

namespace pending_fills {

int waiting = 0;

void WriteAll() {
    for (int i = 0; i < waiting; ++i) {
        const PendingFill& f = pending[i];
        f.lit.filled(f.count, f.pixel);
        for (int k = 0; k < f.count; ++k) f.row[k] = f.pixel;
    }
    waiting = 0;
}

}  // namespace pending_fills

void FillLater(uint32_t* row, int count, uint32_t pixel, TileRun lit) {
    if (pending_fills::waiting == kWaitingFillRows) pending_fills::WriteAll();
    // The tile's bits are far from the last fill's: asked for now, they are
    // there by the time the fills are written.
    if (lit.tiles) __builtin_prefetch(lit.tiles->rowBits(lit.cell, lit.row), 1);
    pending[pending_fills::waiting++] = PendingFill{row, count, pixel, lit};
}

void DropPendingFills() { pending_fills::waiting = 0; }

}  // namespace platform
