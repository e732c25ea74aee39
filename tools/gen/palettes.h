// The two fixed 16-colour tables: the banners' own and the standard VGA one of the icon.
#pragma once

#include <vector>

#include "tools/gen/image.h"

namespace gen {

// Black; blue, green, cyan, red, magenta, yellow, grey at 127; grey 64; the same at 255, white.
std::vector<Rgb8> BannerPalette();

// The sixteen colours of a standard VGA display, in their usual order.
std::vector<Rgb8> VgaPalette();

}  // namespace gen
