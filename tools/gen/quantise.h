// Colour reduction of a rendered picture to a palette of its own.
#pragma once

#include "tools/gen/image.h"

namespace gen {

// Median cut to `colours` entries; entry 0 is always black and every pure black pixel
// becomes 0. Each pixel takes its nearest entry, without dithering.
IndexedImage QuantiseMedianCut(const RgbImage& image, int colours);

// Each pixel takes the nearest entry of a fixed palette.
IndexedImage QuantiseToPalette(const RgbImage& image, const std::vector<Rgb8>& palette);

int NearestEntry(const std::vector<Rgb8>& palette, Rgb8 colour);

}  // namespace gen
