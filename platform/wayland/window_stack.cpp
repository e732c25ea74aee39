/*
 * Builds the picture of a surface from the pixels of its windows, painted from the bottom up so
 * that a higher window overwrites a lower one. ComposeRects takes the rectangles to redraw and
 * hands each to ComposeRect, or copies straight from the window when a single one covers the
 * surface. Pixels are copied whole, without blending.
 */
#include "platform/wayland/window_stack.h"

#include <algorithm>
#include <cstring>

namespace platform::wayland {

namespace {

// Neither Fill nor Copy checks bounds, so callers clip first. The pitch counts pixels, not bytes.
void Fill(IntRect r, uint32_t* target, int pitch) {
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(target + static_cast<size_t>(y) * pitch + r.x, r.width, 0u);
}

void Copy(const StackedWindow& window, IntRect r, uint32_t* target, int pitch) {
    const size_t bytes = static_cast<size_t>(r.width) * sizeof(uint32_t);
    for (int y = r.y; y < r.y + r.height; ++y) {
        // Moves from surface to window coordinates: for a window at 100,50 with pitch 200, the
        // surface pixel 110,52 is at 2 * 200 + 10 = 410.
        const uint32_t* from = window.pixels +
                               static_cast<size_t>(y - window.bounds.y) * window.pitch +
                               (r.x - window.bounds.x);
        uint32_t* to = target + static_cast<size_t>(y) * pitch + r.x;
        // A star's pixel or two: a call to memcpy costs more than the copy.
        if (r.width <= 2) {
            to[0] = from[0];
            if (r.width == 2) to[1] = from[1];
        } else {
            std::memcpy(to, from, bytes);
        }
    }
}

bool Covers(const IntRect& outer, const IntRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y &&
           outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

}  // namespace

void ComposeRect(const std::vector<StackedWindow>& bottomFirst, IntRect rect, uint32_t* target,
                 int width, int height, int pitch) {
    rect = Intersection(rect, IntRect{0, 0, width, height});
    if (rect.width == 0 || rect.height == 0) return;
    // Only where no window lies is black written: the show's own pixels need no clearing first.
    bool covered = false;
    for (const StackedWindow& window : bottomFirst) {
        const IntRect inside = Intersection(rect, window.bounds);
        if (inside.width == 0 || inside.height == 0 || !window.pixels) continue;
        // Only the first window drawn can need black around it. If it leaves a part of the rect
        // free, the whole rect is blacked before the copy; after that each pixel has been written,
        // and later windows just paint over.
        if (!covered && (inside.x != rect.x || inside.y != rect.y || inside.width != rect.width ||
                         inside.height != rect.height))
            Fill(rect, target, pitch);
        covered = true;
        Copy(window, inside, target, pitch);
    }
    if (!covered) Fill(rect, target, pitch);
}

void ComposeRects(const std::vector<StackedWindow>& bottomFirst, const std::vector<IntRect>& rects,
                  uint32_t* target, int width, int height, int pitch) {
    const IntRect surface{0, 0, width, height};
    // Bounds that hold the whole surface also hold each clipped rect, so Copy needs no further
    // intersection and nothing needs black.
    if (bottomFirst.size() == 1 && bottomFirst[0].pixels &&
        Covers(bottomFirst[0].bounds, surface)) {
        for (const IntRect& rect : rects) {
            const IntRect r = Intersection(rect, surface);
            if (r.width > 0 && r.height > 0) Copy(bottomFirst[0], r, target, pitch);
        }
        return;
    }
    for (const IntRect& rect : rects) ComposeRect(bottomFirst, rect, target, width, height, pitch);
}

}  // namespace platform::wayland
