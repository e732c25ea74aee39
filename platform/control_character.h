// The character a key press types when the keyboard layout gives it no text
// of its own: Backspace, Tab, Return and Escape, and Ctrl with a letter
// (Ctrl+A is 1). Ctrl with Alt is AltGr on Windows and types no control
// character. A backend puts it on the key events it makes; TranslateMessage
// makes it for a key event that came without any.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform {

// `vk` a virtual-key code, `modifiers` the Modifier bits held.
inline uint8_t ControlCharacter(uint16_t vk, uint16_t modifiers) {
    switch (vk) {
    case 0x08:  // VK_BACK
    case 0x09:  // VK_TAB
    case 0x0D:  // VK_RETURN
    case 0x1B:  // VK_ESCAPE
        return static_cast<uint8_t>(vk);
    default:
        break;
    }
    if ((modifiers & ModCtrl) && !(modifiers & ModAlt) && vk >= 'A' && vk <= 'Z')
        return static_cast<uint8_t>(vk - 'A' + 1);
    return 0;
}

}  // namespace platform
