// A German keyboard on the compositor of WAYLAND_DISPLAY, through the virtual
// keyboard protocol. wtype uploads a keymap of its own for every character,
// which no real user has; this one uploads the German layout once and types
// as a person at a German keyboard would: AltGr+Q for "@", AltGr+E for "€",
// the keys of "ä" and "ß", the modifier keys pressed around them and the
// modifier state sent after every key, as a real keyboard's is.
//
//   german_keyboard TEXT... [-k KEYSYM]...   e.g.  german_keyboard '@€äß' -k Return
//
// Arguments are typed in order: a text character by character, a key named
// after -k (an xkb keysym name) as one stroke. Exit 0 when all was sent; 2
// with a line on stderr when the compositor lacks the protocol or a character
// has no key in the layout.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/programs/virtual_seat.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

// A key and the modifiers that select the wanted level on it.
struct Stroke {
    xkb_keycode_t key = XKB_KEYCODE_INVALID;
    xkb_mod_mask_t mods = 0;
};

class Keyboard {
public:
    Keyboard(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
        : keyboard_(keyboard), keymap_(keymap), state_(xkb_state_new(keymap)) {}
    ~Keyboard() { xkb_state_unref(state_); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The key of the first group that gives `sym` with the fewest modifiers,
    // never with Lock (a real typist reaches "@" with AltGr, not Caps Lock).
    Stroke find(xkb_keysym_t sym) const {
        Stroke best;
        int bestBits = 99;
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_);
             key <= xkb_keymap_max_keycode(keymap_); ++key) {
            const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, key, 0);
            for (xkb_level_index_t level = 0; level < levels; ++level) {
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap_, key, 0, level, &syms) != 1 ||
                    syms[0] != sym)
                    continue;
                xkb_mod_mask_t masks[16];
                const size_t count =
                    xkb_keymap_key_get_mods_for_level(keymap_, key, 0, level, masks, 16);
                for (size_t i = 0; i < count; ++i) {
                    const int bits = std::popcount(masks[i]);
                    if ((masks[i] & lockMask()) == 0 && bits < bestBits) {
                        best = {key, masks[i]};
                        bestBits = bits;
                    }
                }
            }
        }
        return best;
    }

    // Presses the modifier keys that `stroke` needs, the key, and lets all go.
    bool type(const Stroke& stroke) {
        std::vector<xkb_keycode_t> held;
        xkb_mod_mask_t missing = stroke.mods;
        while (missing != 0) {
            const xkb_keycode_t modifier = modifierKeyFor(missing);
            if (modifier == XKB_KEYCODE_INVALID) return false;
            send(modifier, true);
            held.push_back(modifier);
            missing = stroke.mods & ~xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED);
        }
        send(stroke.key, true);
        send(stroke.key, false);
        for (auto it = held.rbegin(); it != held.rend(); ++it) send(*it, false);
        return true;
    }

private:
    xkb_mod_mask_t lockMask() const {
        return 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CAPS);
    }

    // A key that, pressed alone, sets only modifiers within `wanted`: the
    // ones a typist uses first (left Shift, AltGr on the right Alt), then any
    // other, such as the keymap's keys that no keyboard has.
    xkb_keycode_t modifierKeyFor(xkb_mod_mask_t wanted) const {
        for (const int code : {KEY_LEFTSHIFT, KEY_RIGHTALT, KEY_LEFTCTRL, KEY_LEFTALT}) {
            if (setsOnly(code + 8, wanted)) return code + 8;
        }
        for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_);
             key <= xkb_keymap_max_keycode(keymap_); ++key) {
            if (setsOnly(key, wanted)) return key;
        }
        return XKB_KEYCODE_INVALID;
    }

    bool setsOnly(xkb_keycode_t key, xkb_mod_mask_t wanted) const {
        xkb_state* probe = xkb_state_new(keymap_);
        xkb_state_update_key(probe, key, XKB_KEY_DOWN);
        const xkb_mod_mask_t sets = xkb_state_serialize_mods(probe, XKB_STATE_MODS_DEPRESSED);
        xkb_state_unref(probe);
        return sets != 0 && (sets & ~wanted) == 0;
    }

    void send(xkb_keycode_t key, bool down) {
        // Evdev codes on the wire; xkb's keycodes are 8 higher.
        zwp_virtual_keyboard_v1_key(
            keyboard_, VirtualSeat::nowMs(), key - 8,
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        const xkb_state_component changed =
            xkb_state_update_key(state_, key, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        if (changed != 0) {
            zwp_virtual_keyboard_v1_modifiers(
                keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
        }
    }

    zwp_virtual_keyboard_v1* keyboard_;
    xkb_keymap* keymap_;
    xkb_state* state_;
};

// The next character of UTF-8 `text` at `at`, moving `at` past it; 0 at a broken sequence.
char32_t NextCharacter(const std::string& text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

// The German keymap as text, in a sealed memory file for the compositor.
int KeymapFile(xkb_keymap* keymap, uint32_t* size) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return -1;
    *size = static_cast<uint32_t>(std::strlen(text) + 1);
    const int fd = memfd_create("german-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, *size) == static_cast<ssize_t>(*size);
    std::free(text);
    if (!written) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "german_keyboard: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    VirtualSeat seat;
    if (!seat.connect(&zwp_virtual_keyboard_manager_v1_interface))
        return Fail(
            "no compositor at WAYLAND_DISPLAY, or it offers no seat or no "
            "zwp_virtual_keyboard_manager_v1");

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "de", "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) return Fail("xkbcommon cannot compile the German keymap");
    uint32_t size = 0;
    const int fd = KeymapFile(keymap, &size);
    if (fd < 0) return Fail("cannot write the keymap for the compositor");

    const bool seatHadKeyboard = seat.has(WL_SEAT_CAPABILITY_KEYBOARD);
    zwp_virtual_keyboard_v1* device = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        seat.manager<zwp_virtual_keyboard_manager_v1>(), seat.seat());
    zwp_virtual_keyboard_v1_keymap(device, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
    close(fd);
    // The keymap reaches the focused client before the first key does.
    wl_display_roundtrip(seat.display());
    seat.awaitNewDevice(WL_SEAT_CAPABILITY_KEYBOARD, seatHadKeyboard);

    int result = 0;
    {
        Keyboard keyboard(device, keymap);
        for (int i = 1; i < argc && result == 0; ++i) {
            std::vector<xkb_keysym_t> syms;
            const std::string arg = argv[i];
            if (arg == "-k" && i + 1 < argc) {
                syms.push_back(xkb_keysym_from_name(argv[++i], XKB_KEYSYM_NO_FLAGS));
                if (syms.back() == XKB_KEY_NoSymbol)
                    result = Fail(std::string("no keysym named ") + argv[i]);
            } else {
                for (size_t at = 0; at < arg.size() && result == 0;) {
                    const char32_t c = NextCharacter(arg, at);
                    if (c == 0) result = Fail("the text is not UTF-8: " + arg);
                    syms.push_back(xkb_utf32_to_keysym(c));
                }
            }
            for (size_t k = 0; k < syms.size() && result == 0; ++k) {
                const Stroke stroke = keyboard.find(syms[k]);
                char name[64];
                xkb_keysym_get_name(syms[k], name, sizeof name);
                if (stroke.key == XKB_KEYCODE_INVALID || !keyboard.type(stroke))
                    result = Fail(std::string("no key in the German layout for ") + name);
            }
        }
    }
    zwp_virtual_keyboard_v1_destroy(device);
    // All is sent and taken before the keyboard goes with the connection.
    wl_display_roundtrip(seat.display());
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return result;
}
