// The core's native windows as one surface shows them: the cover at the
// bottom, the prompt and message boxes above it in their z-order. Inside a
// lock no other surface of ours may exist, so they are composed here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform::wayland {

struct StackedWindow {
    IntRect bounds;  // in the surface's pixels
    const uint32_t* pixels = nullptr;
    int pitch = 0;
};

// The part of `a` inside `b`; empty (width or height 0) when they miss.
inline IntRect Intersection(const IntRect& a, const IntRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return IntRect{x0, y0, 0, 0};
    return IntRect{x0, y0, x1 - x0, y1 - y0};
}
// The smallest rectangle holding both.
inline IntRect BoundingBox(const IntRect& a, const IntRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return IntRect{x0, y0, x1 - x0, y1 - y0};
}

// Paints `rect` (surface pixels) of the windows, listed bottom first, into
// `target`, a surface of `width` x `height` whose rows are `pitch` pixels
// apart: each pixel from the topmost window over it, black where none is.
void ComposeRect(const std::vector<StackedWindow>& bottomFirst, IntRect rect, uint32_t* target,
                 int width, int height, int pitch);
// The same for each of `rects`. The common case, one window over all of the
// surface (the show alone), copies its rows straight: a starfield's present
// is hundreds of rectangles of a pixel or two.
void ComposeRects(const std::vector<StackedWindow>& bottomFirst, const std::vector<IntRect>& rects,
                  uint32_t* target, int width, int height, int pitch);

}  // namespace platform::wayland
