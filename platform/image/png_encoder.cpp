/*
 * Builds a complete PNG in memory from raw 8-bit pixels. Encode checks the dimensions, filters the
 * rows, compresses them with zlib into one block, then appends the signature and the chunks to a
 * single vector. The helpers only append, so the order of calls is the order of bytes in the file.
 */
#include "platform/image/png_encoder.h"

#include <zlib.h>

namespace png {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length field counts the body alone, while the checksum covers type and body, hence the
// remembered start of the type. The array's fifth char is the terminator and is not written.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBig32(out, static_cast<uint32_t>(crc));
}

// Each row filtered "Sub" (each byte minus the same byte a pixel to its left):
// flat areas become runs of zeros, which is most of a screenshot.
std::vector<uint8_t> FilteredRows(int width, int height, int channels,
                                  const std::vector<uint8_t>& pixels) {
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + rowBytes));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * rowBytes;
        // PNG wants a filter number before each row; 1 is Sub. A 10-pixel RGB row thus takes 31
        // bytes.
        raw.push_back(1);
        // The difference wraps modulo 256, which the decoder's addition undoes: 5 after 10 is
        // stored as 251. The first pixel has no left neighbour and is stored unchanged.
        for (size_t i = 0; i < rowBytes; ++i)
            raw.push_back(static_cast<uint8_t>(
                row[i] - (i >= static_cast<size_t>(channels) ? row[i - channels] : 0)));
    }
    return raw;
}

}  // namespace

std::vector<uint8_t> Encode(int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return {};
    const std::vector<uint8_t> raw = FilteredRows(width, height, channels, pixels);
    // compressBound gives the worst case; compress2 then overwrites packedSize with the length
    // really used, and the resize below drops the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    const uint8_t colourType = channels == 4 ? 6 : 2;  // 8-bit RGBA or RGB
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace png
