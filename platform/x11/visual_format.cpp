/*
 * Turns a visual's three colour masks into a shift and a width for each channel, then packs
 * 0x00RRGGBB pixels by them. MakeVisualFormat has to return true before WriteInFormat may use the
 * format: a refusal can leave it half filled.
 */
#include "platform/x11/visual_format.h"

#include <cstring>

namespace platform::x11 {

namespace {

bool ChannelOf(unsigned long mask, int& shift, int& bits) {
    // Checked first, as __builtin_ctzl has no defined result for 0.
    if (mask == 0) return false;
    shift = __builtin_ctzl(mask);
    // Mask 0xF800 gives shift 11 and run 0x1F; 0x1F & 0x20 is 0, so it is one run, 5 bits wide.
    const unsigned long run = mask >> shift;
    if ((run & (run + 1)) != 0) return false;  // not one run of ones
    bits = __builtin_popcountl(run);
    return bits <= 16;
}

}  // namespace

bool MakeVisualFormat(int bitsPerPixel, unsigned long red, unsigned long green, unsigned long blue,
                      VisualFormat& format) {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    format.bytesPerPixel = bitsPerPixel / 8;
    const unsigned long masks[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        if (!ChannelOf(masks[c], format.shift[c], format.bits[c])) return false;
        if (format.shift[c] + format.bits[c] > bitsPerPixel) return false;
    }
    return true;
}

void WriteInFormat(const VisualFormat& format, const uint32_t* from, int fromPitch, char* to,
                   int toPitchBytes, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = from + static_cast<size_t>(y) * fromPitch;
        char* target = to + static_cast<size_t>(y) * toPitchBytes;
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = source[x];
            const uint32_t channels[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
            uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                // A full 0xFF becomes 0x1F in 5 bits (0xFF >> 3) and 0x3FF in 10 bits (0x3FC |
                // 0x3).
                const int bits = format.bits[c];
                // Fewer bits keep the top ones; more repeat them, so that white stays white.
                const uint32_t value =
                    bits <= 8 ? channels[c] >> (8 - bits)
                              : (channels[c] << (bits - 8)) | (channels[c] >> (16 - bits));
                // With 5, 6 and 5 bits at shifts 11, 5 and 0, 0xFF8000 becomes 0xF800 | 0x0400 =
                // 0xFC00.
                pixel |= value << format.shift[c];
            }
            // Our own byte order: the image says so, and Xlib or the server swaps.
            std::memcpy(target + static_cast<size_t>(x) * format.bytesPerPixel,
                        reinterpret_cast<const char*>(&pixel) +
                            (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 - format.bytesPerPixel : 0),
                        static_cast<size_t>(format.bytesPerPixel));
        }
    }
}

}  // namespace platform::x11
