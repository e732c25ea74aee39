// Translates an X key into what a Windows keyboard driver reports: the
// virtual-key code, the PC scan code (set 1) and the extended-key flag.
#pragma once

#include <cstdint>

namespace platform::x11 {

struct WindowsKey {
    uint16_t vk = 0;
    uint8_t scanCode = 0;
    bool extended = false;
};

// `keycode` is the X key code, which X servers today number as the kernel's
// input codes plus 8; `levelOne` is the key's unshifted keysym in the layout
// in use. Letters, digits, the German umlaut and accent keys and the keys
// that work a dialog (space, Return, Escape, Tab, Backspace, Delete, the
// caret keys, F1) follow
// the layout; every other key follows its place on the keyboard. Without Num Lock
// the keypad's digits move the caret. vk 0 for a key Windows does not know.
WindowsKey TranslateKey(unsigned keycode, unsigned long levelOne, bool numLock);

// AltGr, as the layouts name it (level three, or the older mode switch).
bool IsAltGr(unsigned long keysym);

// The Modifier bits held at a key event, from what the state held before it
// and the key itself (`levelOne`), which may be a modifier going down or up.
// AltGr is Ctrl+Alt, as on Windows. Keysyms are X's, which xkb shares.
uint16_t ModifiersAfter(bool shift, bool ctrl, bool alt, bool altGr, unsigned long levelOne,
                        bool press);

}  // namespace platform::x11
