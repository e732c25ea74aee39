// The three text banners that rise from the bottom of the screen.
#pragma once

#include <string>
#include <vector>

#include "tools/gen/image.h"
#include "tools/gen/text_raster.h"

namespace gen {

struct BannerSpec {
    int width;
    int height;
    std::string text;  // Windows ANSI
};

// TEXT1 to TEXT3 in order.
const std::vector<BannerSpec>& BannerSpecs();

// White-over-yellow letters with a dark blue drop shadow on black, in the banner palette.
IndexedImage RenderBanner(const BannerSpec& spec, const TextRasterizer& font);

}  // namespace gen
