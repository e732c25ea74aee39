// One picture of every frame, banner and the icon, for looking at the art as a whole.
#pragma once

#include <vector>

#include "tools/gen/icon.h"
#include "tools/gen/image.h"
#include "tools/gen/png_writer.h"
#include "tools/gen/text_raster.h"

namespace gen {

// Frames in a numbered grid, the banners below, the icon enlarged beside them.
Rgb8Image ContactSheet(const std::vector<IndexedImage>& frames,
                       const std::vector<IndexedImage>& banners, const IconImage& icon,
                       const TextRasterizer& font);

}  // namespace gen
