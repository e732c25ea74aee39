// PNG files of RGB pictures, for the reviewers' preview.
#pragma once

#include "tools/gen/byte_writer.h"
#include "tools/gen/image.h"

namespace gen {

struct Rgb8Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;  // top row first

    Rgb8Image(int w, int h, Rgb8 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgb8& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

Bytes PngFile(const Rgb8Image& image);

}  // namespace gen
