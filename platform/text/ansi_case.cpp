#include "platform/text/ansi_case.h"

namespace platform {

uint8_t AnsiUpperChar(uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 0x20;
    // Accented small letters; 0xF7 is the division sign and 0xDF (sharp s) has no capital.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 0x20;
    switch (ch) {
    case 0x9A:
        return 0x8A;  // s caron
    case 0x9C:
        return 0x8C;  // oe
    case 0x9E:
        return 0x8E;  // z caron
    case 0xFF:
        return 0x9F;  // y diaeresis
    default:
        return ch;
    }
}

uint8_t AnsiLowerChar(uint8_t ch) {
    if (ch >= 'A' && ch <= 'Z') return ch + 0x20;
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return ch + 0x20;
    switch (ch) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return ch;
    }
}

}  // namespace platform
