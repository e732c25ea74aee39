// The parts of damaged rectangles that lie inside a pixel buffer, as SDL
// rectangles for presenting; empty ones are left out.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace platform::sdl {

inline void ClipToBuffer(const IntRect* rects, int count, const PixelBuffer& buffer,
                         std::vector<SDL_Rect>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, rects[i].x), y0 = std::max(0, rects[i].y);
        const int x1 = std::min(buffer.width, rects[i].x + rects[i].width);
        const int y1 = std::min(buffer.height, rects[i].y + rects[i].height);
        if (x1 > x0 && y1 > y0) out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace platform::sdl
