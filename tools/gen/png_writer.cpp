/*
 * Builds PNG files from 8-bit pixels. Both PngFile overloads go through PngOf, which interleaves
 * the channels for the encoder; a null alpha selects three channels instead of four.
 */
#include "tools/gen/png_writer.h"

#include <stdexcept>

#include "platform/image/png_encoder.h"

namespace gen {

namespace {

Bytes PngOf(const Rgb8Image& image, const std::vector<uint8_t>* alpha) {
    const int channels = alpha ? 4 : 3;
    Bytes interleaved;
    interleaved.reserve(image.pixels.size() * channels);
    for (size_t at = 0; at < image.pixels.size(); ++at) {
        const Rgb8& p = image.pixels[at];
        interleaved.insert(interleaved.end(), {p.r, p.g, p.b});
        // Alpha is looked up by pixel index, so it needs a value for every pixel.
        if (alpha) interleaved.push_back((*alpha)[at]);
    }
    Bytes file = png::Encode(image.width, image.height, channels, interleaved);
    // An empty result counts as failure, so callers never receive an empty file.
    if (file.empty()) throw std::runtime_error("cannot encode a PNG file");
    return file;
}

}  // namespace

Bytes PngFile(const Rgb8Image& image) { return PngOf(image, nullptr); }

Bytes PngFile(const Rgb8Image& image, const std::vector<uint8_t>& alpha) {
    return PngOf(image, &alpha);
}

}  // namespace gen
