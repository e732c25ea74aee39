// The core's native windows as one surface shows them: the cover at the
// bottom, the prompt and message boxes above it in their z-order. Inside a
// lock no other surface of ours may exist, so they are composed here.
#pragma once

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
IntRect Intersection(const IntRect& a, const IntRect& b);
// The smallest rectangle holding both.
IntRect BoundingBox(const IntRect& a, const IntRect& b);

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
