/*
 * Draws a line of text as two-coloured letters with a drop shadow on black, then reduces the
 * picture to the banner palette. RenderBanner tries font sizes from the banner's height downwards
 * until the mask fits inside the margins, centres mask and shadow together, and mixes each pixel
 * from shadow first and ink on top.
 */
#include "tools/gen/banners.h"

#include <stdexcept>

#include "tools/gen/palettes.h"
#include "tools/gen/quantise.h"

namespace gen {

namespace {

constexpr int kSideMargin = 6;
constexpr int kTopMargin = 3;  // black rows at top and bottom erase the banner's trail
constexpr int kShadow = 2;

Vec3 Mix(Vec3 a, Vec3 b, double t) { return a * (1 - t) + b * t; }

}  // namespace

const std::vector<BannerSpec>& BannerSpecs() {
    // A \x escape swallows any hex digits after it; here a space and an n end the two escapes.
    static const std::vector<BannerSpec> specs = {
        {418, 47, "Quorin GmbH \x96 Ideen in Bewegung"},
        {352, 42, "Sterne, Logos und Kl\xE4nge"},
        {463, 41, "Quorin: Software mit Weitblick"},
    };
    return specs;
}

IndexedImage RenderBanner(const BannerSpec& spec, const TextRasterizer& font) {
    const int roomX = spec.width - 2 * kSideMargin - kShadow;
    const int roomY = spec.height - 2 * kTopMargin - kShadow;
    CoverageMask mask;
    for (int size = spec.height; size > 6; --size) {
        mask = font.Render(spec.text, size);
        if (mask.width <= roomX && mask.height <= roomY) break;
    }
    // Reached with the smallest size tried, 7, when nothing fitted.
    if (mask.width > roomX || mask.height > roomY)
        throw std::runtime_error("banner text does not fit");

    const int left = (spec.width - kShadow - mask.width) / 2;
    const int top = (spec.height - kShadow - mask.height) / 2;
    const Vec3 shadow{0, 0, 0.5}, upper{1, 1, 1}, lower{1, 1, 0};
    RgbImage picture(spec.width, spec.height);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            double below = mask.At(x - left - kShadow, y - top - kShadow);
            double ink = mask.At(x - left, y - top);
            // Measured at the pixel's centre: in a mask 20 rows high, row 8 gives 0.425 and is
            // white, row 9 gives 0.475 and is yellow.
            double rowInText = (y - top + 0.5) / mask.height;
            Vec3 face = rowInText < 0.45 ? upper : lower;
            Vec3 c = Mix(Vec3{}, shadow, below >= 0.4 ? 1.0 : 0.0);
            picture.At(x, y) = Mix(c, face, ink);
        }
    return QuantiseToPalette(picture, BannerPalette());
}

}  // namespace gen
