// The keyboard, read straight off the X connection: each key event once, in
// order, at a cost that does not depend on how many wait behind it. Key
// events are taken out of what Xlib reads as it reads it, into a bounded list
// of their own (where Xlib would queue all the X server holds for us, and a
// search of that queue would follow every key release); Xlib queues the rest.
// Text comes from an input method of Xlib's own (dead keys, compose),
// applied to the key event itself; AltGr is told from Alt by the modifier
// bit its key sets, and reported as Ctrl+Alt, as a Windows keyboard driver does.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/backend.h"

// Xlib's types, named without its header and its macros.
struct _XDisplay;
union _XEvent;
struct _xEvent;
struct _XIM;
struct _XIC;

namespace platform::x11 {

bool IsKeyEvent(const _XEvent& event);

class X11Keyboard {
public:
    X11Keyboard() = default;
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Starts reading the keys of this connection; again only after close.
    void open(_XDisplay* display);
    // Opens the input method, unless that is done. Xlib reads its whole
    // compose table for it, longer than a first frame takes to draw, so open()
    // leaves it to the first wait for input or the first key, which comes first.
    void openInputMethodIfDue();
    void close();
    bool isOpen() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }

    // Key events for each of these X windows carry its native id.
    void nameWindows(std::map<unsigned long, NativeId> windows) { windows_ = std::move(windows); }

    // The next key, in order: one read already, else one at the head of
    // Xlib's queue. False when there is none.
    bool next(BackendEvent& out);

    // Takes a key event that another client (the guardian) received for us,
    // read like one of our own connection: it comes out of next() in its turn.
    void takeForwarded(uint32_t time, uint16_t state, uint8_t keycode, bool press);

    // Modifier bits held now, as the key events so far leave them.
    uint16_t modifiers() const { return modifiers_; }
    // The keyboard mapping changed: learn again which bits are Alt, AltGr, Num Lock.
    void learnModifierBits();

private:
    struct WaitingKey {
        uint32_t window;
        uint32_t time;
        uint16_t state;
        uint8_t keycode;
        bool press;
    };
    // What Xlib calls for each key event it reads, in place of its own conversion.
    static int intercept(_XDisplay* display, _XEvent* event, _xEvent* wire);
    void keepWaiting(const _XEvent& event);
    void takeWaiting();
    void translate(const _XEvent& event);
    void openInputMethod();
    void translateOne(_XEvent& event, NativeId window);
    uint8_t typedCharacter(_XEvent& event);
    uint16_t modifiersAfter(const _XEvent& event, unsigned long levelOne) const;

    _XDisplay* display_ = nullptr;
    _XIM* inputMethod_ = nullptr;
    _XIC* inputContext_ = nullptr;
    bool inputMethodDue_ = false;
    unsigned long focusWindow_ = 0;  // the input context's own, never mapped
    unsigned altMask_ = 0;
    unsigned altGrMask_ = 0;
    unsigned numLockMask_ = 0;
    uint16_t modifiers_ = 0;
    std::bitset<256> down_;             // key codes held, to tell a repeat
    BackendEvent composing_;            // the key whose press the input method held back
    std::deque<BackendEvent> pending_;  // translated, not yet taken
    std::vector<WaitingKey> waiting_;   // read, not yet translated: a ring
    size_t waitingFirst_ = 0;
    size_t waitingCount_ = 0;
    unsigned long dropped_ = 0;
    std::map<unsigned long, NativeId> windows_;
};

}  // namespace platform::x11
