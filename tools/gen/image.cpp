#include "tools/gen/image.h"

#include <algorithm>
#include <cmath>

namespace gen {

RgbImage Downsample(const RgbImage& big, int factor) {
    RgbImage small(big.width / factor, big.height / factor);
    double weight = 1.0 / (factor * factor);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            Vec3 sum;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    sum = sum + big.At(x * factor + dx, y * factor + dy);
            small.At(x, y) = sum * weight;
        }
    }
    return small;
}

static uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

Rgb8 ToRgb8(Vec3 c) { return {ToByte(c.x), ToByte(c.y), ToByte(c.z)}; }

}  // namespace gen
