// COLORREF (0x00BBGGRR, or a palette index) to the screen's 0x00RRGGBB and back.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

inline uint32_t PixelFromRgb(COLORREF colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

inline COLORREF RgbFromPixel(uint32_t pixel) {
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

// A colour as a DC means it: PALETTEINDEX(i) (high byte 1) names an entry of
// the DC's selected palette, every other value is taken as RGB.
uint32_t PixelForDC(HDC dc, COLORREF colour);

}  // namespace platform
