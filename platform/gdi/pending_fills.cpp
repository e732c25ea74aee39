#include "platform/gdi/pending_fills.h"

namespace platform {

namespace {

struct PendingFill {
    uint32_t* row;
    int count;
    uint32_t pixel;
    LitCount lit;
};

PendingFill pending[kWaitingFillRows];

}  // namespace

namespace pending_fills {

int waiting = 0;

void WriteAll() {
    for (int i = 0; i < waiting; ++i) {
        const PendingFill& f = pending[i];
        if (f.lit.tiles) f.lit.change((f.pixel != 0 ? f.count : 0) - CountLit(f.row, f.count));
        for (int k = 0; k < f.count; ++k) f.row[k] = f.pixel;
    }
    waiting = 0;
}

}  // namespace pending_fills

void FillLater(uint32_t* row, int count, uint32_t pixel, LitCount lit) {
    if (pending_fills::waiting == kWaitingFillRows) pending_fills::WriteAll();
    pending[pending_fills::waiting++] = PendingFill{row, count, pixel, lit};
}

void DropPendingFills() { pending_fills::waiting = 0; }

}  // namespace platform
