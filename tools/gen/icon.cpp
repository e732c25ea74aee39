#include "tools/gen/icon.h"

#include "tools/gen/logo_frames.h"
#include "tools/gen/palettes.h"
#include "tools/gen/quantise.h"

namespace gen {

namespace {
constexpr int kIconSize = 32;
constexpr uint32_t kColourBytes = kIconSize * kIconSize / 2;
constexpr uint32_t kMaskBytes = kIconSize * kIconSize / 8;
constexpr uint32_t kImageBytes = 40 + 16 * 4 + kColourBytes + kMaskBytes;  // 744

// Gold and blue only: nearest over all sixteen turns highlights into cyan and grey blotches.
uint8_t NearestIconColour(Rgb8 colour) {
    // black, dark yellow, dark blue, yellow, blue, white
    static const uint8_t allowed[] = {0, 3, 4, 11, 12, 15};
    const std::vector<Rgb8> vga = VgaPalette();
    std::vector<Rgb8> subset;
    for (uint8_t index : allowed) subset.push_back(vga[index]);
    return allowed[NearestEntry(subset, colour)];
}
}  // namespace

IconImage RenderIcon(const Emblem& emblem) {
    RgbImage shaded = RenderEmblemStill(emblem, kIconSize, 1);
    IconImage icon;
    icon.colours = IndexedImage(kIconSize, kIconSize);
    icon.colours.palette = VgaPalette();
    icon.transparent.assign(kIconSize * kIconSize, true);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            Vec3 c = shaded.At(x, y);
            // Faint antialiased fringes become see-through rather than a dark halo.
            uint8_t colour = NearestIconColour(ToRgb8(c));
            if (colour == 0) continue;
            icon.transparent[static_cast<size_t>(y) * kIconSize + x] = false;
            icon.colours.At(x, y) = colour;
        }
    return icon;
}

Bytes IconFile(const IconImage& icon) {
    Bytes out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    Put8(out, kIconSize);
    Put8(out, kIconSize);
    Put8(out, 16);
    Put8(out, 0);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, kImageBytes);
    Put32(out, 6 + 16);

    Put32(out, 40);
    Put32(out, kIconSize);
    Put32(out, kIconSize * 2);  // colour image and mask together
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, kColourBytes + kMaskBytes);  // colour image and mask, as the height counts them
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (const Rgb8& c : icon.colours.palette) {
        Put8(out, c.b);
        Put8(out, c.g);
        Put8(out, c.r);
        Put8(out, 0);
    }
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; x += 2)
            Put8(out, icon.colours.At(x, y) << 4 | icon.colours.At(x + 1, y));
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; x += 8) {
            uint32_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (icon.transparent[static_cast<size_t>(y) * kIconSize + x + b])
                    bits |= 0x80u >> b;
            Put8(out, bits);
        }
    return out;
}

}  // namespace gen
