// Windows ANSI (code page 1252) to Unicode, for the font renderer.
#pragma once

#include <cstdint>

namespace platform {

// The Unicode code point of an ANSI character; 0 for the five bytes that
// code page 1252 leaves undefined.
uint32_t UnicodeFromAnsi(uint8_t ch);

}  // namespace platform
