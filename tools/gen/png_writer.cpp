#include "tools/gen/png_writer.h"

#include "tools/gen/deflate.h"

namespace gen {

namespace {

void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char (&type)[5], const Bytes& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    PutTag(out, type);
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// Rows filtered "Sub": each byte minus the one a pixel to its left.
Bytes PngOf(const Rgb8Image& image, const std::vector<uint8_t>* alpha) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    const uint8_t colourType = alpha ? 6 : 2;  // 8-bit RGBA or RGB
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    Chunk(out, "IHDR", header);

    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(1);
        for (int x = 0; x < image.width; ++x) {
            const size_t at = static_cast<size_t>(y) * image.width + x;
            const Rgb8& p = image.pixels[at];
            Rgb8 left = x > 0 ? image.pixels[at - 1] : Rgb8{};
            raw.push_back(static_cast<uint8_t>(p.r - left.r));
            raw.push_back(static_cast<uint8_t>(p.g - left.g));
            raw.push_back(static_cast<uint8_t>(p.b - left.b));
            if (alpha) raw.push_back(static_cast<uint8_t>((*alpha)[at] - (x > 0 ? (*alpha)[at - 1] : 0)));
        }
    }
    Chunk(out, "IDAT", ZlibCompress(raw));
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace

Bytes PngFile(const Rgb8Image& image) { return PngOf(image, nullptr); }

Bytes PngFile(const Rgb8Image& image, const std::vector<uint8_t>& alpha) { return PngOf(image, &alpha); }

}  // namespace gen
