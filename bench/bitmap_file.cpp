/*
 * Reads a whole 4- or 8-bit .bmp file into memory and turns it into an IndexedBitmap, or stops
 * with the reason in `error`. LoadBitmapFile checks the signature, then the header's values, then
 * that table and pixels end within the file. Each stage relies on the checks before it, so their
 * order matters.
 */
#include "bench/bitmap_file.h"

#include <cstdio>

namespace {

// Built from the highest byte down: 36 04 00 00 gives 0x0436, or 1078. The caller must make sure
// that the bytes are there.
uint32_t Little(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

}  // namespace

std::optional<IndexedBitmap> LoadBitmapFile(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> file;
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        file.insert(file.end(), chunk, chunk + n);
    std::fclose(f);
    // The file header (14 bytes) and at least the 40 of BITMAPINFOHEADER.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
        error = path + " is no bitmap file";
        return std::nullopt;
    }
    const size_t bitsAt = Little(file, 10, 4);
    const size_t headerSize = Little(file, 14, 4);
    const auto width = static_cast<int32_t>(Little(file, 18, 4));
    const auto height = static_cast<int32_t>(Little(file, 22, 4));
    const auto bitCount = static_cast<int>(Little(file, 28, 2));
    const uint32_t compression = Little(file, 30, 4);
    const uint32_t coloursUsed = Little(file, 46, 4);
    // The limits on height also keep the negation below from overflowing.
    if ((bitCount != 4 && bitCount != 8) || compression != 0 || width <= 0 || height == 0 ||
        width > 32767 || height > 32767 || height < -32767 || headerSize < 40) {
        error = path + " is no uncompressed 4- or 8-bit bitmap";
        return std::nullopt;
    }
    IndexedBitmap b;
    b.width = width;
    b.topDown = height < 0;
    b.height = b.topDown ? -height : height;
    b.bitCount = bitCount;
    // Rows are padded to whole 32-bit words: 9 pixels of 4 bits take 36 bits, so two words, 8
    // bytes.
    b.stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t tableAt = 14 + headerSize;
    // A count of 0 or one too large means a full table: at 4 bits, 0 gives 16 and 10 gives 10.
    const size_t tableSize =
        coloursUsed != 0 && coloursUsed < (1u << bitCount) ? coloursUsed : (1u << bitCount);
    const size_t bitsSize = b.stride * static_cast<size_t>(b.height);
    if (tableAt + 4 * tableSize > file.size() || bitsAt + bitsSize > file.size()) {
        error = path + " is cut short";
        return std::nullopt;
    }
    for (size_t i = 0; i < tableSize; ++i) {
        const uint8_t* q = &file[tableAt + 4 * i];  // blue, green, red, reserved
        b.colours[i] =
            (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
    b.rows.assign(file.begin() + static_cast<std::ptrdiff_t>(bitsAt),
                  file.begin() + static_cast<std::ptrdiff_t>(bitsAt + bitsSize));
    return b;
}
