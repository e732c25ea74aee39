/*
 * Builds the emblem's mesh from ring, plate and tail, and prepares its lettering. The name is not
 * geometry: it is kept as a mask and a softened copy, with the numbers that place them centred on
 * the origin.
 */
#include "tools/gen/emblem.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr double kRingRadius = 1.0;
constexpr double kRingHalfWidth = 0.13;
constexpr double kRingHalfDepth = 0.17;
// Beyond the ring's inner edge at 1.0 - 0.13 = 0.87, so the plate runs into the ring without a
// gap.
constexpr double kPlateRadius = 0.9;
constexpr double kPlateThickness = 0.12;
constexpr double kLetteringWidth = 1.44;

// Two box blurs each way round off the letters' edges into a bevel.
CoverageMask Soften(const CoverageMask& in, int radius) {
    CoverageMask out = in;
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass reads from a copy, so pixels already blurred do not feed into their
        // neighbours.
        CoverageMask src = out;
        bool across = pass % 2 == 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                float sum = 0;
                for (int d = -radius; d <= radius; ++d)
                    sum += across ? src.At(x + d, y) : src.At(x, y + d);
                out.alpha[static_cast<size_t>(y) * out.width + x] = sum / (2 * radius + 1);
            }
    }
    return out;
}

}  // namespace

Emblem BuildEmblem(const TextRasterizer& font, const std::string& name) {
    Emblem e;
    auto ringProfile = RoundedRectProfile(kRingHalfWidth, kRingHalfDepth, 0.11, 8);
    e.mesh.Append(Lathe(ringProfile, kRingRadius, 96, Material::Metal));
    e.mesh.Append(Disc(kPlateRadius, kPlateThickness, 96, Material::Plate, Material::Metal));
    // The Q's tail crosses the ring at the lower right.
    Vec3 diagonal = Normalize(Vec3{1, -1, 0});
    // Slightly shallower than the ring, which keeps the tail's faces from coinciding with the
    // ring's where they cross.
    auto tailProfile = RoundedRectProfile(0.115, kRingHalfDepth * 0.94, 0.09, 8);
    e.mesh.Append(Sweep(tailProfile, diagonal * 0.74, diagonal * 1.42, Material::Metal));

    // Without a name both masks stay empty and texelSize stays 0.
    if (name.empty()) return e;
    e.lettering = font.Render(name, 160);
    e.relief = Soften(e.lettering, 3);
    // The width is fixed and the height follows from the mask's proportions: 720 columns would
    // make a texel 0.002 units.
    e.texelSize = kLetteringWidth / e.lettering.width;
    e.letteringLeft = -kLetteringWidth / 2;
    e.letteringTop = e.lettering.height * e.texelSize / 2;
    return e;
}

}  // namespace gen
