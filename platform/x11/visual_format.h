// A true-colour visual's pixel layout, and the core's 0x00RRGGBB pixels
// written in it, for windows whose visual is not 32-bit XRGB.
#pragma once

#include <cstdint>

namespace platform::x11 {

struct VisualFormat {
    int bytesPerPixel = 0;
    int shift[3] = {};  // red, green, blue: where the channel's lowest bit lies
    int bits[3] = {};   // and how many bits it has
};

// False for a layout the conversion cannot write: other than 16, 24 or 32
// bits a pixel, or a channel's mask empty, wider than 16 bits, not one run
// or beyond the pixel.
bool MakeVisualFormat(int bitsPerPixel, unsigned long red, unsigned long green, unsigned long blue,
                      VisualFormat& format);

// Writes `width` x `height` pixels (pitches in pixels and in bytes), in our own byte order.
void WriteInFormat(const VisualFormat& format, const uint32_t* from, int fromPitch, char* to,
                   int toPitchBytes, int width, int height);

}  // namespace platform::x11
