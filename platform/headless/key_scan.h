// Scan codes and key choices for scripted keyboard input, so that scripted
// presses carry the same lParam bits as presses on a real PC keyboard.
#pragma once

#include <cstdint>

namespace platform::headless {

// PC scan code set 1 of a virtual key, and whether it sits in the extended block.
// 0 and false for keys that have no fixed place.
void ScanCodeOf(uint16_t vk, uint8_t& scanCode, bool& extended);

// The key that types a cp1252 character on a German keyboard, and whether Shift
// is held for it.
struct TypedKey {
    uint16_t vk;
    bool shift;
};
TypedKey KeyForCharacter(uint8_t ch);

}  // namespace platform::headless
