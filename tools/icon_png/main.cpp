// quorin-icon-png: the emblem as a PNG for the desktop's icon theme.
//   quorin-icon-png SIZE OUT.png
// Each size is rendered anew from the emblem, in full colour on a clear
// ground, its antialiased edge as alpha: a large icon is as sharp as a small
// one. From kLetteredSize on, the plate carries the name as the logo does;
// below it the letters would only blur the plate.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/gen/emblem.h"
#include "tools/gen/logo_frames.h"
#include "tools/gen/png_writer.h"

namespace {

constexpr int kSmallest = 16, kLargest = 512;
constexpr int kLetteredSize = 128;

// A clear edge of about a thirty-second of the size, as icon themes leave.
int MarginFor(int size) { return std::max(1, size / 32); }

gen::Rgb8Image Unpremultiplied(const gen::RgbImage& overBlack, const std::vector<double>& coverage,
                               std::vector<uint8_t>& alpha) {
    gen::Rgb8Image image(overBlack.width, overBlack.height, {});
    alpha.assign(coverage.size(), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t at = static_cast<size_t>(y) * image.width + x;
            const uint8_t opacity = static_cast<uint8_t>(std::lround(coverage[at] * 255));
            if (opacity == 0) continue;
            image.At(x, y) = gen::ToRgb8(overBlack.At(x, y) * (1.0 / coverage[at]));
            alpha[at] = opacity;
        }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorin-icon-png SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != 0 || size < kSmallest || size > kLargest) {
        std::fprintf(stderr, "quorin-icon-png: the size is to be %d to %d pixels\n", kSmallest,
                     kLargest);
        return 2;
    }
    try {
        const gen::TextRasterizer font(gen::kEmblemFont);
        const gen::Emblem emblem =
            gen::BuildEmblem(font, size >= kLetteredSize ? gen::kEmblemName : "");
        std::vector<double> coverage;
        const gen::RgbImage rendered = gen::RenderEmblemStill(
            emblem, static_cast<int>(size), MarginFor(static_cast<int>(size)), &coverage);
        std::vector<uint8_t> alpha;
        const gen::Rgb8Image image = Unpremultiplied(rendered, coverage, alpha);
        gen::WriteFile(argv[2], gen::PngFile(image, alpha));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorin-icon-png: %s\n", e.what());
        return 1;
    }
    return 0;
}
