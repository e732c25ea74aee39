// The characters of keys that type no text: what both the backend and
// TranslateMessage give such a key.
#include <gtest/gtest.h>

#include "platform/control_character.h"
#include "platform/windows.h"

namespace {

using platform::ModAlt;
using platform::ModCtrl;
using platform::ModShift;

// A result of 0 means the key has no control character.
TEST(ControlCharacter, EditingKeysAlwaysAndCtrlLettersWithoutAlt) {
    struct Case {
        const char* what;
        uint16_t vk;
        uint16_t modifiers;
        uint8_t ch;
    };
    // Ctrl with a letter gives its place in the alphabet: 'A' is 0x41 and becomes 0x01, 'Z' is
    // 0x5A and becomes 0x1A, with or without Shift. Ctrl together with Alt gives 0, because that
    // is how AltGr arrives and AltGr types text. Digits, space and the umlaut key give 0 with Ctrl
    // too.
    const Case cases[] = {
        {"backspace", VK_BACK, 0, 0x08},
        {"tab with shift", VK_TAB, ModShift, 0x09},
        {"return with ctrl", VK_RETURN, ModCtrl, 0x0D},
        {"escape with alt", VK_ESCAPE, ModAlt, 0x1B},
        {"ctrl a", 'A', ModCtrl, 0x01},
        {"ctrl shift z", 'Z', ModCtrl | ModShift, 0x1A},
        {"altgr q", 'Q', ModCtrl | ModAlt, 0},
        {"alt a", 'A', ModAlt, 0},
        {"plain a", 'A', 0, 0},
        {"ctrl digit", '1', ModCtrl, 0},
        {"ctrl space", VK_SPACE, ModCtrl, 0},
        {"ctrl umlaut key", 0xDE, ModCtrl, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ControlCharacter(c.vk, c.modifiers), c.ch) << c.what;
}

}  // namespace
