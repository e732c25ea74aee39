// quorin-icon-png: the program's icon as a PNG for the desktop's icon theme.
//   quorin-icon-png ICON.ico SCALE OUT.png
// Each icon pixel becomes SCALE x SCALE pixels: the 16-colour picture stays
// as sharp as it is on the saver's own window; the AND mask becomes alpha.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/gen/png_writer.h"

namespace {

uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return Read16(b, at) | (Read16(b, at + 2) << 16);
}

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<gen::Rgb8> colours;  // top row first
    std::vector<bool> transparent;
};

// The first image of an ICO file with 4 or 8 bits a pixel; false for anything else.
bool ParseIcon(const std::vector<uint8_t>& file, Icon& icon) {
    if (file.size() < 6 + 16 || Read16(file, 2) != 1 || Read16(file, 4) < 1) return false;
    const size_t size = Read32(file, 6 + 8), at = Read32(file, 6 + 12);
    if (at + 40 > file.size() || size > file.size() - at) return false;
    const int width = static_cast<int>(Read32(file, at + 4));
    const int height = static_cast<int>(Read32(file, at + 8)) / 2;  // colours and mask
    const int bits = static_cast<int>(Read16(file, at + 14));
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || (bits != 4 && bits != 8))
        return false;
    const size_t palette = at + Read32(file, at);
    const size_t entries = Read32(file, at + 32) ? Read32(file, at + 32) : (1u << bits);
    const size_t pixelsAt = palette + 4 * entries;
    const size_t colourRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskAt = pixelsAt + colourRow * height;
    if (maskAt + maskRow * height > at + size) return false;
    icon.width = width;
    icon.height = height;
    icon.colours.assign(static_cast<size_t>(width) * height, {});
    icon.transparent.assign(static_cast<size_t>(width) * height, false);
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(height - 1 - y);  // bottom-up
        for (int x = 0; x < width; ++x) {
            const uint8_t packed = file[pixelsAt + row * colourRow + (bits == 4 ? x / 2 : x)];
            const size_t index = bits == 8 ? packed : (x % 2 ? packed & 0x0F : packed >> 4);
            if (index >= entries) return false;
            const size_t quad = palette + 4 * index;  // blue, green, red, reserved
            icon.colours[static_cast<size_t>(y) * width + x] = {file[quad + 2], file[quad + 1],
                                                                file[quad]};
            const uint8_t mask = file[maskAt + row * maskRow + x / 8];
            icon.transparent[static_cast<size_t>(y) * width + x] = (mask >> (7 - x % 8)) & 1;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorin-icon-png ICON.ico SCALE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    const int scale = std::atoi(argv[2]);
    Icon icon;
    if (scale < 1 || scale > 16 || !ParseIcon(file, icon)) {
        std::fprintf(stderr,
                     "quorin-icon-png: %s is no 4- or 8-bit icon, or the scale is not 1 to 16\n",
                     argv[1]);
        return 1;
    }
    gen::Rgb8Image image(icon.width * scale, icon.height * scale, {});
    std::vector<uint8_t> alpha(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const size_t from = static_cast<size_t>(y / scale) * icon.width + x / scale;
            if (icon.transparent[from]) continue;
            image.At(x, y) = icon.colours[from];
            alpha[static_cast<size_t>(y) * image.width + x] = 255;
        }
    }
    try {
        gen::WriteFile(argv[3], gen::PngFile(image, alpha));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorin-icon-png: %s\n", e.what());
        return 1;
    }
    return 0;
}
