/*
 * Turns the uncompressed bitmap of an icon resource into a 32 x 32 picture with a transparency
 * mask. DecodeIconImage reads the little-endian header, works out where the colour table, colour
 * rows and mask rows begin, and compares the end of the last mask row with the size before it
 * reads any of them. The caller's icon is touched only after these checks, so a false return
 * leaves it as it was.
 */
#include <cstring>

#include "platform/user/icon_image.h"

namespace platform {

namespace {

uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Rows are padded to whole 32-bit units: 33 pixels at 1 bit need (33 + 31) / 32 = 2 units, so 8
// bytes.
size_t RowBytes(uint32_t width, uint32_t bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

bool DecodeIconImage(const uint8_t* bytes, size_t size, IconImage& icon) {
    if (!bytes || size < 40) return false;
    uint32_t headerSize = Read32(bytes);
    auto width = static_cast<int32_t>(Read32(bytes + 4));
    auto doubledHeight = static_cast<int32_t>(Read32(bytes + 8));
    uint16_t bits = Read16(bytes + 14);
    uint32_t compression = Read32(bytes + 16);
    uint32_t coloursUsed = Read32(bytes + 32);
    if (headerSize < 40 || headerSize > size || compression != 0) return false;
    if (width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight > 512) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // The stored height counts colour rows and mask rows together, so 64 means a picture 32 high.
    int32_t height = doubledHeight / 2;
    if (height == 0) return false;

    size_t colours = coloursUsed ? coloursUsed : (bits <= 8 ? (1u << bits) : 0);
    if (bits <= 8 && colours > (1u << bits)) return false;
    size_t tableAt = headerSize;
    size_t pixelsAt = tableAt + 4 * colours;
    size_t xorRow = RowBytes(static_cast<uint32_t>(width), bits);
    size_t andRow = RowBytes(static_cast<uint32_t>(width), 1);
    size_t maskAt = pixelsAt + xorRow * static_cast<size_t>(height);
    if (maskAt + andRow * static_cast<size_t>(height) > size) return false;

    // Sizes both vectors to 1024 entries, which the indexed writes below rely on.
    icon.clear(32);
    // A picture of another size is sampled onto the 32 x 32 grid.
    for (int y = 0; y < 32; ++y) {
        int sy = y * height / 32;
        size_t row = static_cast<size_t>(height - 1 - sy);  // rows are stored bottom-up
        const uint8_t* xorBits = bytes + pixelsAt + row * xorRow;
        const uint8_t* andBits = bytes + maskAt + row * andRow;
        for (int x = 0; x < 32; ++x) {
            int sx = x * width / 32;
            uint32_t rgb;
            if (bits <= 8) {
                unsigned perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, sx = 5 reads byte 2 with
                // shift 8 - 4 * 2 = 0.
                unsigned shift = 8 - bits * (1 + static_cast<unsigned>(sx) % perByte);
                unsigned index =
                    (xorBits[static_cast<unsigned>(sx) / perByte] >> shift) & ((1u << bits) - 1);
                // A short table can leave an index without an entry; that pixel becomes black.
                const uint8_t* quad = index < colours ? bytes + tableAt + 4 * index : nullptr;
                rgb = quad ? (uint32_t(quad[2]) << 16 | uint32_t(quad[1]) << 8 | quad[0]) : 0;
            } else {
                const uint8_t* px = xorBits + static_cast<size_t>(sx) * (bits / 8);
                rgb = uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
            }
            bool clear = (andBits[sx / 8] >> (7 - sx % 8)) & 1;
            icon.pixels[y * 32 + x] = rgb;
            icon.transparent[y * 32 + x] = clear;
        }
    }
    return true;
}

}  // namespace platform
