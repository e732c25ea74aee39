// Keys as a Windows keyboard driver reports them, from the compositor's
// keymap through xkbcommon: the virtual-key code and scan code by the key's
// place and its unshifted symbol, the modifiers (AltGr as Ctrl+Alt), and the
// cp1252 character it types, with dead keys and compose from the locale's table.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::wayland {

class KeyTranslator {
public:
    KeyTranslator();
    ~KeyTranslator();
    KeyTranslator(const KeyTranslator&) = delete;
    KeyTranslator& operator=(const KeyTranslator&) = delete;

    // A keymap in the XKB text format; false (the old one kept) when it does not compile.
    bool setKeymap(const std::string& text);
    // Layout, layout and locale as names ("pc105", "de", "", ...), for tests.
    bool setKeymapByNames(const char* layout, const char* variant = "");
    bool hasKeymap() const { return keymap_ != nullptr; }
    // The modifiers and the layout group as the compositor reports them.
    void setModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

    // The event of a key (the kernel's code) going down or up; nothing for a
    // key that only changes the state (Super, AltGr's own key) or that a
    // compose sequence swallows without a key of its own.
    std::optional<BackendEvent> translate(uint32_t key, bool press, bool repeat = false);
    // True when the keymap lets the key repeat while held.
    bool repeats(uint32_t key) const;
    uint16_t modifiers() const { return modifiers_; }
    // Forgets what is held and half composed, when the focus goes.
    void reset();

private:
    uint8_t typedCharacter(uint32_t keycode, uint32_t keysym, bool& swallowed);
    uint16_t modifiersAfter(uint32_t levelOne, bool press) const;
    bool modActive(const char* name) const;

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    uint16_t modifiers_ = 0;
    bool altGrHeld_ = false;
    std::bitset<256> down_;  // key codes held, to tell a repeat
};

}  // namespace platform::wayland
