// What a DC draws on, worked out once and kept while nothing changes that it
// depends on: the window layout (one generation counter of the window
// manager), the DC's own window and clip, and the buffer the backend hands
// out (which changes only inside a call into the backend). The show draws a
// few hundred times a tick through one DC; the layout changes only when a
// window comes, goes or moves.
#pragma once

#include <vector>

#include "platform/backend.h"
#include "platform/gdi/dc_state.h"
#include "platform/types.h"

namespace platform {

struct ResolvedTarget {
    bool drawable = false;  // a live, shown window with something uncovered
    NativeId native = 0;
    PixelBuffer buffer;
    POINT nativeOrigin{0, 0};  // screen position of the buffer's (0, 0)
    int originX = 0;           // buffer position of the DC's (0, 0)
    int originY = 0;
    std::vector<RECT> clips;  // buffer rectangles that may be painted, disjoint
};

// The DC's target as things stand now. The reference stays valid until the
// next call for the same DC.
const ResolvedTarget& ResolveTarget(const DeviceContext& dc);

}  // namespace platform
