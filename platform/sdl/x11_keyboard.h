// The keyboard, read straight off the X connection: each key event once, in
// order, at a cost that does not depend on how many wait behind it. Text
// comes from an input method of Xlib's own (dead keys, compose), applied to
// the key event itself; AltGr is told from Alt by the modifier bit its key
// sets, and reported as Ctrl+Alt, as a Windows keyboard driver does.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>

#include "platform/backend.h"

// Xlib's types, named without its header and its macros.
struct _XDisplay;
union _XEvent;
struct _XIM;
struct _XIC;

namespace platform::sdl {

class X11Keyboard {
public:
    X11Keyboard() = default;
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Starts reading the keys of this connection; again only after close.
    void open(_XDisplay* display);
    void close();
    bool isOpen() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }

    // True for a key press or release.
    static bool isKeyEvent(const _XEvent& event);
    // What one key event, taken off the connection, means for `window`, added
    // to `out` in order: usually one key; nothing for a key Windows does not
    // know; for the last key of a compose sequence, what the input method
    // gives back (the composed character on that key's vk, and a modifier
    // press it held back).
    void translate(const _XEvent& event, NativeId window, std::deque<BackendEvent>& out);
    // Modifier bits held now, as the key events so far leave them.
    uint16_t modifiers() const { return modifiers_; }
    // The keyboard mapping changed: learn again which bits are Alt, AltGr, Num Lock.
    void learnModifierBits();

private:
    void openInputMethod();
    void translateOne(_XEvent& event, NativeId window, std::deque<BackendEvent>& out);
    uint8_t typedCharacter(_XEvent& event);
    uint16_t modifiersAfter(const _XEvent& event, unsigned long levelOne) const;

    _XDisplay* display_ = nullptr;
    _XIM* inputMethod_ = nullptr;
    _XIC* inputContext_ = nullptr;
    unsigned long focusWindow_ = 0;  // the input context's own, never mapped
    unsigned altMask_ = 0;
    unsigned altGrMask_ = 0;
    unsigned numLockMask_ = 0;
    uint16_t modifiers_ = 0;
    std::bitset<256> down_;  // key codes held, to tell a repeat
    BackendEvent composing_;  // the key whose press the input method held back
};

}  // namespace platform::sdl
