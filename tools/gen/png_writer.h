// PNG files of RGB pictures: the reviewers' preview, the desktop's icon.
#pragma once

#include "tools/gen/byte_writer.h"
#include "tools/gen/image.h"

namespace gen {

struct Rgb8Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;  // top row first

    Rgb8Image(int w, int h, Rgb8 fill)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgb8& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

Bytes PngFile(const Rgb8Image& image);
// With an alpha value (0 clear, 255 opaque) for each pixel, row-major.
Bytes PngFile(const Rgb8Image& image, const std::vector<uint8_t>& alpha);

}  // namespace gen
