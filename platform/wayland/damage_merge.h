// The damage a commit tells the compositor. A starfield's frame changes a
// few hundred scattered rectangles of a pixel or two; each is a request of
// its own and costs the compositor more than many pixels repainted.
// Rectangles close to each other (a star's old and new place, stars near
// each other) are told as one, at the price of some unchanged pixels.
#pragma once

#include <vector>

#include "platform/backend.h"

namespace platform::wayland {

// Rectangles that cover all of `rects`, where two were joined into their
// bounding box only when that box holds at most `mostExtraPixels` pixels
// more than the two did.
std::vector<IntRect> MergeNearby(const std::vector<IntRect>& rects, int mostExtraPixels);

}  // namespace platform::wayland
