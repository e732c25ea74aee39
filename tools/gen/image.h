// Pictures as the generators pass them around: floating-point RGB while rendering,
// palette indices once quantised.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/vec3.h"

namespace gen {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Vec3> pixels;  // row-major, top row first, channels 0..1

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    Vec3& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Vec3& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // row-major, top row first
    std::vector<Rgb8> palette;

    IndexedImage() = default;
    IndexedImage(int w, int h) : width(w), height(h), indices(static_cast<size_t>(w) * h) {}
    uint8_t& At(int x, int y) { return indices[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

// Averages factor x factor blocks: the supersampling filter.
RgbImage Downsample(const RgbImage& big, int factor);
// The same for one value a pixel, row-major, `bigWidth` values a row.
std::vector<double> Downsample(const std::vector<double>& big, int bigWidth, int factor);

Rgb8 ToRgb8(Vec3 c);

}  // namespace gen
