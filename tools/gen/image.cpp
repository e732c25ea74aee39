/*
 * Shrinks supersampled pictures by averaging square blocks, and turns floating-point colours into
 * bytes. Both Downsample overloads hand BlockMean a lookup into their own row layout, so colours
 * and single values pass through the same filter.
 */
#include "tools/gen/image.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// The mean of the factor x factor block whose top left is (x, y) * factor.
template <typename Value, typename ValueAt>
Value BlockMean(const ValueAt& at, int x, int y, int factor) {
    Value sum{};
    for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) sum = sum + at(x * factor + dx, y * factor + dy);
    return sum * (1.0 / (factor * factor));
}

}  // namespace

RgbImage Downsample(const RgbImage& big, int factor) {
    // Integer division drops columns and rows beyond a whole multiple of the factor: 10 columns at
    // factor 4 give 2, and BlockMean never reads past the edge.
    RgbImage small(big.width / factor, big.height / factor);
    auto at = [&big](int x, int y) { return big.At(x, y); };
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) small.At(x, y) = BlockMean<Vec3>(at, x, y, factor);
    return small;
}

std::vector<double> Downsample(const std::vector<double>& big, int bigWidth, int factor) {
    const int width = bigWidth / factor;
    const int height = static_cast<int>(big.size() / bigWidth) / factor;
    std::vector<double> small(static_cast<size_t>(width) * height);
    auto at = [&big, bigWidth](int x, int y) { return big[static_cast<size_t>(y) * bigWidth + x]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            small[static_cast<size_t>(y) * width + x] = BlockMean<double>(at, x, y, factor);
    return small;
}

static uint8_t ToByte(double v) {
    // Clamping first keeps overbright highlights from wrapping round in the cast; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

Rgb8 ToRgb8(Vec3 c) { return {ToByte(c.x), ToByte(c.y), ToByte(c.z)}; }

}  // namespace gen
