/*
 * Turns a key's kernel code into the event a Windows program expects, keeping an xkb keymap and
 * state beside a compose state. A keymap has to be set first; until then translate gives nothing
 * and setModifiers is dropped. translate only reads the xkb state, which setModifiers updates, and
 * works out the key's own effect on the modifiers itself. The symbol at the lowest level picks the
 * key, while the symbol at the current level goes through compose to pick the character.
 */
#include "platform/wayland/xkb_keys.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "platform/control_character.h"
#include "platform/x11/x11_keys.h"
#include "platform/text/cp1252.h"

namespace platform::wayland {

namespace {

constexpr uint16_t kOemKey = 0xDF;  // VK_OEM_8, for miscellaneous characters
// xkb numbers keys as X does: the kernel's codes plus 8.
constexpr uint32_t kXkbOffset = 8;

// The keys that only change the state, as Xlib's IsModifierKey has them.
bool IsModifierKeysym(uint32_t keysym) {
    // Both tests are ranges of keysym values: the first runs over Shift, Control, Caps Lock, Meta,
    // Alt, Super and Hyper, the second takes in the level shifts such as AltGr's.
    return (keysym >= XKB_KEY_Shift_L && keysym <= XKB_KEY_Hyper_R) ||
           (keysym >= XKB_KEY_ISO_Lock && keysym <= XKB_KEY_ISO_Level5_Lock) ||
           keysym == XKB_KEY_Mode_switch || keysym == XKB_KEY_Num_Lock;
}

// The locale's compose table, as Xlib's input method would pick it; the
// UTF-8 one where the locale has none.
xkb_compose_table* LocaleComposeTable(xkb_context* context) {
    const char* names[] = {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")};
    const char* locale = "C";
    // An empty variable counts as unset: with LC_ALL empty, LC_CTYPE unset and LANG de_DE.UTF-8,
    // the last is used.
    for (const char* name : names) {
        if (name && *name) {
            locale = name;
            break;
        }
    }
    xkb_compose_table* table =
        xkb_compose_table_new_from_locale(context, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    // This can fail too; compose_ then stays null and typedCharacter takes each key's plain text.
    if (!table)
        table = xkb_compose_table_new_from_locale(context, "C.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
    return table;
}

}  // namespace

KeyTranslator::KeyTranslator() {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_) return;
    composeTable_ = LocaleComposeTable(context_);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
}

KeyTranslator::~KeyTranslator() {
    if (compose_) xkb_compose_state_unref(compose_);
    if (composeTable_) xkb_compose_table_unref(composeTable_);
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

bool KeyTranslator::setKeymap(const std::string& text) {
    if (!context_) return false;
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context_, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    // The new state has no modifiers and the first layout until setModifiers is called; keys held
    // under the old keymap are forgotten with it.
    reset();
    return state_ != nullptr;
}

bool KeyTranslator::setKeymapByNames(const char* layout, const char* variant) {
    if (!context_) return false;
    const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    if (!text) return false;
    const bool set = setKeymap(text);
    std::free(text);
    return set;
}

void KeyTranslator::setModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                 uint32_t group) {
    if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void KeyTranslator::reset() {
    modifiers_ = 0;
    altGrHeld_ = false;
    down_.reset();
    if (compose_) xkb_compose_state_reset(compose_);
}

bool KeyTranslator::modActive(const char* name) const {
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool KeyTranslator::repeats(uint32_t key) const {
    return keymap_ && xkb_keymap_key_repeats(keymap_, key + kXkbOffset);
}

uint16_t KeyTranslator::modifiersAfter(uint32_t levelOne, bool press) const {
    // AltGr's own level sets Mod1 in no layout; held, it is not Alt.
    return x11::ModifiersAfter(modActive(XKB_MOD_NAME_SHIFT), modActive(XKB_MOD_NAME_CTRL),
                               modActive(XKB_MOD_NAME_ALT), altGrHeld_, levelOne, press);
}

uint8_t KeyTranslator::typedCharacter(uint32_t keycode, uint32_t keysym, bool& swallowed) {
    swallowed = false;
    // xkb ignores modifier keys here, so Shift between a dead key and its letter does not break
    // the sequence. An acute dead key returns 0 with swallowed set, and the e after it returns
    // 0xE9.
    if (compose_ && xkb_compose_state_feed(compose_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
        case XKB_COMPOSE_COMPOSING:
            swallowed = true;
            return 0;
        case XKB_COMPOSE_COMPOSED: {
            char text[64];
            const int length = xkb_compose_state_get_utf8(compose_, text, sizeof text);
            xkb_compose_state_reset(compose_);
            if (length <= 0) return 0;
            // The length is that of the whole text without its final zero, so 63 bytes fit and 64
            // mean it was cut.
            if (static_cast<size_t>(length) >= sizeof text) return kUnmappableAnsi;
            return TypedAnsiFromUtf8(std::string_view(text, static_cast<size_t>(length)));
        }
        // The key that breaks a sequence types neither itself nor the dead key; swallowed stays
        // false, so translate still tries ControlCharacter.
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(compose_);
            return 0;
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    char text[64];
    const int length = xkb_state_key_get_utf8(state_, keycode, text, sizeof text);
    if (length <= 0) return 0;
    if (static_cast<size_t>(length) >= sizeof text) return kUnmappableAnsi;
    const uint8_t ch = TypedAnsiFromUtf8(std::string_view(text, static_cast<size_t>(length)));
    return ch == 0x7F ? 0 : ch;  // Delete types nothing on Windows
}

std::optional<BackendEvent> KeyTranslator::translate(uint32_t key, bool press, bool repeat) {
    if (!state_) return std::nullopt;
    const uint32_t keycode = key + kXkbOffset;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
    const xkb_keysym_t* syms = nullptr;
    uint32_t levelOne = XKB_KEY_NoSymbol;
    // Level 0 keeps the key the same whatever Shift does. A key with no symbol there in the active
    // layout is looked up in the first layout.
    if (layout != XKB_LAYOUT_INVALID &&
        xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) > 0)
        levelOne = syms[0];
    else if (xkb_keymap_key_get_syms_by_level(keymap_, keycode, 0, 0, &syms) > 0)
        levelOne = syms[0];
    const bool numLock = modActive(XKB_MOD_NAME_NUM);
    x11::WindowsKey windowsKey = x11::TranslateKey(keycode, levelOne, numLock);
    // modifiersAfter sees AltGr as it was before this key, and learns of the key itself from
    // levelOne and press.
    modifiers_ = modifiersAfter(levelOne, press);
    if (x11::IsAltGr(levelOne)) altGrHeld_ = press;
    // Read before it is overwritten, or every press would look like a repeat. Codes from 256 up
    // are not tracked and repeat only by the caller's flag.
    const bool wasDown = keycode < down_.size() && down_[keycode];
    if (keycode < down_.size()) down_[keycode] = press;
    if (windowsKey.vk == 0) {
        // A modifier Windows has no key for only changes the state; any
        // other key is an OEM key, so that what it types arrives.
        if (IsModifierKeysym(levelOne)) return std::nullopt;
        windowsKey.vk = kOemKey;
    }
    BackendEvent e;
    e.kind = press ? EventKind::KeyDown : EventKind::KeyUp;
    e.vk = windowsKey.vk;
    e.scanCode = windowsKey.scanCode;
    e.extended = windowsKey.extended;
    e.repeat = press && (repeat || wasDown);
    e.modifiers = modifiers_;
    // Releases stop here: feeding them to compose would advance a sequence twice for one key.
    if (!press) return e;
    bool swallowed = false;
    e.ch = typedCharacter(keycode, xkb_state_key_get_one_sym(state_, keycode), swallowed);
    if (e.ch == 0 && !swallowed) e.ch = ControlCharacter(windowsKey.vk, modifiers_);
    return e;
}

}  // namespace platform::wayland
