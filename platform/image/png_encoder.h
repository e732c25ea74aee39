// PNG files of 8-bit RGB or RGBA pictures, compressed with zlib: the headless
// screen's shots and the generators' previews and icons.
#pragma once

#include <cstdint>
#include <vector>

namespace png {

// `pixels` holds `channels` bytes a pixel (3 for RGB, 4 for RGBA), rows top
// first with no padding. Returns the whole file, or nothing when zlib fails.
std::vector<uint8_t> Encode(int width, int height, int channels,
                            const std::vector<uint8_t>& pixels);

}  // namespace png
