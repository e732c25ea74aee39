/*
 * Measures and vets an untrusted RIFF image by walking its chunks, reading no byte beyond the size
 * given. RiffImageSize settles the length first, and WaveImagePlayable then works within it.
 */
#include "platform/sound/wave_image.h"

#include <cstring>

namespace platform {

namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;

}  // namespace

size_t RiffImageSize(const uint8_t* image, size_t available) {
    if (image == nullptr || available < 8 || std::memcmp(image, "RIFF", 4) != 0) return 0;
    // Added in 64 bits, because a claimed size near 0xFFFFFFFF plus 8 would wrap to a tiny one in
    // 32.
    const uint64_t claimed = 8 + static_cast<uint64_t>(Le32(image + 4));
    return claimed < available ? static_cast<size_t>(claimed) : available;
}

bool WaveImagePlayable(const uint8_t* image, size_t size) {
    if (image == nullptr || size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    // Stays 0 until a format chunk passes, which is how a data chunk that comes too early is
    // refused.
    uint16_t blockAlign = 0;
    size_t offset = 12;
    // Every step compares against what is left, so that no sum can wrap.
    while (size - offset >= 8) {
        const uint8_t* chunk = image + offset;
        const uint32_t length = Le32(chunk + 4);
        const size_t left = size - offset - 8;
        if (length > left) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            const uint16_t tag = Le16(chunk + 8);
            const uint16_t channels = Le16(chunk + 10);
            const uint32_t rate = Le32(chunk + 12);
            const uint16_t align = Le16(chunk + 20);
            const uint16_t bits = Le16(chunk + 22);
            if (tag != kFormatPcm || (channels != 1 && channels != 2) ||
                (bits != 8 && bits != 16) || rate < 1000 || rate > 192000 ||
                align != channels * (bits / 8))
                return false;
            blockAlign = align;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The first data chunk decides; whatever follows it is not looked at.
            return blockAlign != 0 && length != 0 && length % blockAlign == 0;
        }
        // Chunks are padded to even length: a length of 5 steps 8 + 5 + 1 = 14 bytes.
        const size_t step = 8 + static_cast<size_t>(length) + (length & 1);
        if (step > size - offset) return false;
        offset += step;
    }
    return false;
}

}  // namespace platform
