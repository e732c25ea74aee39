// The parts of damaged rectangles that lie inside a pixel buffer, for
// presenting; empty ones are left out.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace platform::x11 {

inline void ClipToBuffer(const IntRect* rects, int count, const PixelBuffer& buffer,
                         std::vector<IntRect>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, rects[i].x), y0 = std::max(0, rects[i].y);
        const int x1 = std::min(buffer.width, rects[i].x + rects[i].width);
        const int y1 = std::min(buffer.height, rects[i].y + rects[i].height);
        if (x1 > x0 && y1 > y0) out.push_back(IntRect{x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace platform::x11
