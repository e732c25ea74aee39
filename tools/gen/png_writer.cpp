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

}  // namespace

Bytes PngFile(const Rgb8Image& image) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", header);

    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(1);  // "Sub": each byte minus the one a pixel to its left
        for (int x = 0; x < image.width; ++x) {
            const Rgb8& p = image.pixels[static_cast<size_t>(y) * image.width + x];
            Rgb8 left = x > 0 ? image.pixels[static_cast<size_t>(y) * image.width + x - 1] : Rgb8{};
            raw.push_back(static_cast<uint8_t>(p.r - left.r));
            raw.push_back(static_cast<uint8_t>(p.g - left.g));
            raw.push_back(static_cast<uint8_t>(p.b - left.b));
        }
    }
    Chunk(out, "IDAT", ZlibCompress(raw));
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace gen
