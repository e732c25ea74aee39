/*
 * Turns packed pixels, top row first, into the bytes of a picture file in memory and then writes
 * them out in one go. The PNG path hands plain RGB triples to the shared encoder, while the BMP
 * path builds its header and rows itself. The backend's two methods feed these paths with what
 * composeScreen returns.
 */
#include "platform/headless/image_files.h"

#include <cstdio>
#include <memory>

#include "platform/headless/headless.h"
#include "platform/image/png_encoder.h"

namespace platform::headless {

namespace {

// Low byte first, as BMP stores its numbers: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The pointer closes the file on either return; a failed fopen leaves it null, and then fclose
    // is not called.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            rgb.push_back((p >> 16) & 0xFF);
            rgb.push_back((p >> 8) & 0xFF);
            rgb.push_back(p & 0xFF);
        }
    }
    return png::Encode(width, height, 3, rgb);
}

bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height) {
    const std::vector<uint8_t> file = EncodePng(pixels, width, height);
    // An empty result means the encoding failed, and then an existing file at the path is left
    // untouched.
    return !file.empty() && WriteFile(path, file);
}

bool WriteBmpFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height) {
    // BMP rows fill a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    const uint32_t rowBytes = (3 * static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height in the header means that the bottom row comes first, so the picture is
    // walked upwards.
    for (int y = height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            out.push_back(p & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back((p >> 16) & 0xFF);
        }
        // Fills the row up to rowBytes with zeros, one byte for a width of 5.
        out.resize(rowStart + rowBytes, 0);
    }
    return WriteFile(path, out);
}

bool HeadlessBackend::writeBmp(const std::string& path) const {
    return WriteBmpFile(path, composeScreen(), width_, height_);
}

bool HeadlessBackend::writePng(const std::string& path) const {
    return WritePngFile(path, composeScreen(), width_, height_);
}

}  // namespace platform::headless
