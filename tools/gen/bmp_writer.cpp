/*
 * Turns a palette picture into the bytes of an uncompressed Windows bitmap. PackedDib checks
 * depth, palette and indices before it writes anything, then puts out header, colour table and
 * rows; BmpFile sets the file header in front of that result.
 */
#include "tools/gen/bmp_writer.h"

#include <stdexcept>

namespace gen {

uint32_t DibStride(int width, int bitCount) {
    // Rounds a row up to whole 32-bit words: 418 pixels of 8 bits give 3375 / 32 = 105 words, or
    // 420 bytes.
    return static_cast<uint32_t>((width * bitCount + 31) / 32 * 4);
}

static void PutRow(Bytes& out, const IndexedImage& image, int y, int bitCount, uint32_t stride) {
    size_t start = out.size();
    if (bitCount == 8) {
        for (int x = 0; x < image.width; ++x) Put8(out, image.At(x, y));
    } else {
        for (int x = 0; x < image.width; x += 2) {
            uint32_t left = image.At(x, y) & 0x0F;
            // An odd width leaves the last low nibble without a pixel, so it is filled with 0.
            uint32_t right = x + 1 < image.width ? image.At(x + 1, y) & 0x0F : 0;
            Put8(out, left << 4 | right);
        }
    }
    while (out.size() - start < stride) Put8(out, 0);
}

Bytes PackedDib(const IndexedImage& image, const BmpOptions& options) {
    const int bits = options.bitCount;
    if (bits != 4 && bits != 8) throw std::invalid_argument("only 4 and 8 bits are written");
    const size_t tableSize = size_t{1} << bits;
    // The colour count in the header and the pixel offset in BmpFile both assume a full table of
    // 16 or 256 entries.
    if (image.palette.size() != tableSize)
        throw std::invalid_argument("palette must fill the table");
    for (uint8_t index : image.indices)
        if (index >= tableSize) throw std::invalid_argument("pixel index beyond the table");

    const uint32_t stride = DibStride(image.width, bits);
    Bytes out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, stride * static_cast<uint32_t>(image.height));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(tableSize));
    Put32(out, options.clrImportant);
    for (const Rgb8& c : image.palette) {
        Put8(out, c.b);
        Put8(out, c.g);
        Put8(out, c.r);
        Put8(out, 0);
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = image.height - 1; y >= 0; --y) PutRow(out, image, y, bits, stride);
    return out;
}

Bytes BmpFile(const IndexedImage& image, const BmpOptions& options) {
    Bytes dib = PackedDib(image, options);
    const uint32_t tableBytes = (uint32_t{1} << options.bitCount) * 4;
    Bytes out;
    Put8(out, 'B');
    Put8(out, 'M');
    Put32(out, static_cast<uint32_t>(14 + dib.size()));
    Put16(out, 0);
    Put16(out, 0);
    // Where the pixels start: 14 + 40 + 64 = 118 for 4 bits, 14 + 40 + 1024 = 1078 for 8.
    Put32(out, 14 + 40 + tableBytes);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace gen
