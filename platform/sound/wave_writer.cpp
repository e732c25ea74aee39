#include "platform/sound/wave_writer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kFormatChunkSize = 16;
constexpr uint32_t kHeaderSize = 12 + (8 + kFormatChunkSize) + 8;

// Writes little-endian fields one after the other into an image already made
// to size (GCC 12 sees overflows that are not there in a vector grown byte by
// byte).
class FieldWriter {
public:
    explicit FieldWriter(uint8_t* at) : at_(at) {}
    void tag(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) *at_++ = static_cast<uint8_t>(text[i]);
    }
    void u16(uint32_t v) {
        *at_++ = static_cast<uint8_t>(v);
        *at_++ = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

private:
    uint8_t* at_;
};

// An image of `dataBytes` bytes of samples, its header written, the samples
// still to be written from kHeaderSize on.
std::vector<uint8_t> MonoWaveWithHeader(uint32_t rate, uint16_t bits, size_t dataBytes) {
    const uint16_t frameBytes = bits / 8;
    const auto size = static_cast<uint32_t>(dataBytes);
    std::vector<uint8_t> image(kHeaderSize + dataBytes);
    FieldWriter out(image.data());
    out.tag("RIFF");
    out.u32(kHeaderSize - 8 + size);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(kFormatChunkSize);
    out.u16(kFormatPcm);
    out.u16(1);  // mono
    out.u32(rate);
    out.u32(rate * frameBytes);
    out.u16(frameBytes);
    out.u16(bits);
    out.tag("data");
    out.u32(size);
    return image;
}

}  // namespace

std::vector<uint8_t> MonoWaveImage(uint32_t rate, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> image = MonoWaveWithHeader(rate, 8, samples.size());
    std::copy(samples.begin(), samples.end(), image.begin() + kHeaderSize);
    return image;
}

std::vector<uint8_t> MonoWaveImage(uint32_t rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> image = MonoWaveWithHeader(rate, 16, samples.size() * 2);
    FieldWriter out(image.data() + kHeaderSize);
    for (int16_t v : samples) out.u16(static_cast<uint16_t>(v));
    return image;
}

}  // namespace platform
