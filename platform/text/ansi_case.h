// Letter case of Windows ANSI (cp1252) characters, shared by the text
// functions and the profile file's name matching.
#pragma once

#include <cstdint>

namespace platform {

uint8_t AnsiUpperChar(uint8_t ch);
uint8_t AnsiLowerChar(uint8_t ch);

}  // namespace platform
