// Fills of a few pixels (the show's stars, a couple of hundred a tick, each
// on a row far from the last) are written a few calls late. The memory line
// each lands on is asked for as the fill is made, so that the fetches of
// several overlap, where writing at once waits for each in turn. Whatever
// else reads or writes pixels, and every call into the backend (which may
// present, move or free a buffer), writes them first.
#pragma once

#include <cstdint>

namespace platform {

// The widest and tallest fill that waits.
constexpr int kSmallFill = 8;

// Writes `count` (at most kSmallFill) pixels from `row` later, in order with
// the other waiting fills.
void FillLater(uint32_t* row, int count, uint32_t pixel);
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
