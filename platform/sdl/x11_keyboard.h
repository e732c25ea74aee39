// The keyboard, read straight off the X connection: each key event once, in
// order, at a cost that does not depend on how many wait behind it. Keys at
// the head of Xlib's queue are taken from there; keys that SDL meets while it
// reads the connection are handed over by Xlib's event filter before SDL
// looks at them (SDL would search the whole queue for every key release).
// Text comes from an input method of Xlib's own (dead keys, compose),
// applied to the key event itself; AltGr is told from Alt by the modifier
// bit its key sets, and reported as Ctrl+Alt, as a Windows keyboard driver does.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>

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

    // Key events for this window are ours from now on; `id` names it.
    void watch(unsigned long xwindow, NativeId id);
    void unwatch(unsigned long xwindow);
    const std::map<unsigned long, NativeId>& watched() const { return watched_; }

    // The next key, in order: one handed over earlier, else one at the head of
    // Xlib's queue. False when the head is something else, or nothing.
    bool next(BackendEvent& out);

    static bool isKeyEvent(const _XEvent& event);
    // Takes a key event that reached SDL all the same (before its window was
    // watched); it comes out of next() in its turn.
    void translate(const _XEvent& event);

    // Modifier bits held now, as the key events so far leave them.
    uint16_t modifiers() const { return modifiers_; }
    // The keyboard mapping changed: learn again which bits are Alt, AltGr, Num Lock.
    void learnModifierBits();

private:
    static int handOver(_XDisplay* display, unsigned long window, _XEvent* event, char* self);
    void openInputMethod();
    void translateOne(_XEvent& event, NativeId window);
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
    std::deque<BackendEvent> pending_;  // translated, not yet taken
    std::map<unsigned long, NativeId> watched_;
};

}  // namespace platform::sdl
