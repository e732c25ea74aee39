#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/control_character.h"
#include "platform/x11/x11_keys.h"
#include "platform/text/cp1252.h"

namespace platform::x11 {

namespace {

// Keys read but not yet taken. More wait only under a flood no hand can
// type; the oldest then go, so that memory stays bounded and what was typed
// last (a password after the flood) is kept.
constexpr size_t kMostWaiting = 1 << 13;

// Xlib's conversion of key events, which the interception wraps; and the one
// keyboard it feeds (the backend has one connection).
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlibKeyPress = nullptr;
WireToEvent xlibKeyRelease = nullptr;
X11Keyboard* reading = nullptr;

constexpr uint16_t kOemKey = 0xDF;  // VK_OEM_8, for miscellaneous characters

unsigned long LevelOneKeysym(Display* display, const XKeyEvent& key) {
    const unsigned group = (key.state >> 13) & 3;  // XKB keeps the layout group here
    KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(key.keycode), group, 0);
    if (keysym == NoSymbol && group != 0)
        keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(key.keycode), 0, 0);
    return keysym;
}

// The code point of a keysym, for a connection without an input method.
uint32_t CodePointOfKeysym(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<uint32_t>(keysym);
    if (keysym >= 0x1000000 && keysym <= 0x110FFFF)
        return static_cast<uint32_t>(keysym - 0x1000000);
    if (keysym == XK_EuroSign) return 0x20AC;
    return 0;
}

}  // namespace

bool IsKeyEvent(const XEvent& event) { return event.type == KeyPress || event.type == KeyRelease; }

X11Keyboard::~X11Keyboard() { close(); }

void X11Keyboard::open(Display* display) {
    if (display_ || !display) return;
    display_ = display;
    // Held keys send presses only: a repeat is then a press of a key that is down.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    learnModifierBits();
    inputMethodDue_ = true;
    waiting_.assign(kMostWaiting, WaitingKey{});
    reading = this;
    xlibKeyPress = XESetWireToEvent(display_, KeyPress, intercept);
    xlibKeyRelease = XESetWireToEvent(display_, KeyRelease, intercept);
}

void X11Keyboard::openInputMethodIfDue() {
    if (!inputMethodDue_) return;
    inputMethodDue_ = false;
    openInputMethod();
}

// Xlib's own input method, whatever XMODIFIERS names: no other process sees
// the keys typed into a password field. Its compose table is the UTF-8 one,
// so that dead keys and compose give every character the layout can make.
void X11Keyboard::openInputMethod() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale())
        std::setlocale(LC_CTYPE, before.c_str());
    const char* modifiersBefore = XSetLocaleModifiers(nullptr);
    const std::string keptModifiers = modifiersBefore ? modifiersBefore : "";
    if (XSetLocaleModifiers("@im=none"))
        inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    XSetLocaleModifiers(keptModifiers.c_str());
    std::setlocale(LC_CTYPE, before.c_str());
    if (!inputMethod_) return;
    focusWindow_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0,
                                 InputOnly, CopyFromParent, 0, nullptr);
    inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, focusWindow_, XNFocusWindow, focusWindow_, nullptr);
    if (!inputContext_) {
        XCloseIM(inputMethod_);
        inputMethod_ = nullptr;
        return;
    }
    XSetICFocus(inputContext_);
}

void X11Keyboard::close() {
    if (display_ && reading == this) {
        XESetWireToEvent(display_, KeyPress, xlibKeyPress);
        XESetWireToEvent(display_, KeyRelease, xlibKeyRelease);
        reading = nullptr;
    }
    windows_.clear();
    pending_.clear();
    waiting_.clear();
    waitingFirst_ = waitingCount_ = 0;
    if (inputContext_) XDestroyIC(inputContext_);
    if (inputMethod_) XCloseIM(inputMethod_);
    if (focusWindow_ && display_) XDestroyWindow(display_, focusWindow_);
    inputContext_ = nullptr;
    inputMethod_ = nullptr;
    inputMethodDue_ = false;
    focusWindow_ = 0;
    display_ = nullptr;
    modifiers_ = 0;
    down_.reset();
}

void X11Keyboard::learnModifierBits() {
    if (!display_) return;
    altMask_ = altGrMask_ = numLockMask_ = 0;
    XModifierKeymap* map = XGetModifierMapping(display_);
    if (!map) return;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (code == 0) continue;
            const KeySym keysym = XkbKeycodeToKeysym(display_, code, 0, 0);
            const unsigned bit = 1u << modifier;
            if (keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L ||
                keysym == XK_Meta_R)
                altMask_ |= bit;
            else if (IsAltGr(keysym))
                altGrMask_ |= bit;
            else if (keysym == XK_Num_Lock)
                numLockMask_ |= bit;
        }
    }
    XFreeModifiermap(map);
    altMask_ &= ~altGrMask_;
}

// Runs inside Xlib while it reads, with the connection locked: only keeps
// what the event says.
int X11Keyboard::intercept(Display* display, XEvent* event, xEvent* wire) {
    const WireToEvent xlib = (wire->u.u.type & 0x7F) == KeyPress ? xlibKeyPress : xlibKeyRelease;
    if (!xlib || !xlib(display, event, wire)) return False;
    // A key another client sent (XSendEvent) is nobody's typing: dropped.
    if (event->xany.send_event) return False;
    if (!reading) return True;
    reading->keepWaiting(*event);
    return False;  // not queued by Xlib: the keyboard alone takes it
}

void X11Keyboard::keepWaiting(const XEvent& event) {
    if (waiting_.empty()) return;
    if (waitingCount_ == waiting_.size()) {
        waitingFirst_ = (waitingFirst_ + 1) % waiting_.size();
        --waitingCount_;
        if (dropped_++ == 0)
            std::fprintf(stderr, "quorin: a flood of keys; the oldest waiting are left out\n");
    }
    const XKeyEvent& key = event.xkey;
    waiting_[(waitingFirst_ + waitingCount_) % waiting_.size()] =
        WaitingKey{static_cast<uint32_t>(key.window), static_cast<uint32_t>(key.time),
                   static_cast<uint16_t>(key.state), static_cast<uint8_t>(key.keycode),
                   event.type == KeyPress};
    ++waitingCount_;
}

void X11Keyboard::takeForwarded(uint32_t time, uint16_t state, uint8_t keycode, bool press) {
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.time = time;
    event.xkey.state = state;
    event.xkey.keycode = keycode;
    keepWaiting(event);
}

// Translates the oldest key waiting, made whole again for the input method.
void X11Keyboard::takeWaiting() {
    const WaitingKey kept = waiting_[waitingFirst_];
    waitingFirst_ = (waitingFirst_ + 1) % waiting_.size();
    --waitingCount_;
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = kept.press ? KeyPress : KeyRelease;
    key.display = display_;
    key.window = kept.window;
    key.root = DefaultRootWindow(display_);
    key.time = kept.time;
    key.state = kept.state;
    key.keycode = kept.keycode;
    key.same_screen = True;
    translate(event);
}

bool X11Keyboard::next(BackendEvent& out) {
    while (pending_.empty()) {
        if (waitingCount_ > 0) {
            takeWaiting();
            continue;
        }
        // Keys Xlib queued all the same: given back by the input method, or
        // read before the interception began.
        if (!display_ || XEventsQueued(display_, QueuedAlready) == 0) return false;
        XEvent head;
        XPeekEvent(display_, &head);
        if (!IsKeyEvent(head)) return false;
        XNextEvent(display_, &head);
        translate(head);
    }
    out = pending_.front();
    pending_.pop_front();
    return true;
}

uint16_t X11Keyboard::modifiersAfter(const XEvent& event, unsigned long levelOne) const {
    const XKeyEvent& key = event.xkey;
    return ModifiersAfter(key.state & ShiftMask, key.state & ControlMask, key.state & altMask_,
                          key.state & altGrMask_, levelOne, event.type == KeyPress);
}

uint8_t X11Keyboard::typedCharacter(XEvent& event) {
    char text[64];
    KeySym keysym = NoSymbol;
    uint8_t ch = 0;
    if (inputContext_) {
        Status status = 0;
        const int length =
            Xutf8LookupString(inputContext_, &event.xkey, text, sizeof text, &keysym, &status);
        if (status == XBufferOverflow) return kUnmappableAnsi;
        if (status == XLookupChars || status == XLookupBoth)
            ch = TypedAnsiFromUtf8(std::string_view(text, static_cast<size_t>(length)));
    } else {
        const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        const uint32_t cp = CodePointOfKeysym(keysym);
        ch = cp ? TypedAnsiOfCodePoint(cp) : length == 1 ? static_cast<uint8_t>(text[0]) : 0;
    }
    return ch == 0x7F ? 0 : ch;  // Delete types nothing on Windows
}

// A key event Xlib queued: given back by the input method, or read before
// the interception began.
void X11Keyboard::translate(const XEvent& event) {
    if (event.xany.send_event) return;
    XEvent copy = event;
    const auto window = windows_.find(event.xkey.window);
    translateOne(copy, window == windows_.end() ? 0 : window->second);
}

void X11Keyboard::translateOne(XEvent& event, NativeId window) {
    openInputMethodIfDue();
    XKeyEvent& key = event.xkey;
    const bool press = event.type == KeyPress;
    if (press && key.keycode == 0) {
        // What the input method gives back at the end of a compose sequence.
        BackendEvent composed = composing_;
        composed.window = window;
        composed.ch = typedCharacter(event);
        composed.modifiers = modifiers_;
        pending_.push_back(composed);
        return;
    }
    const unsigned long levelOne = LevelOneKeysym(display_, key);
    WindowsKey windowsKey = TranslateKey(key.keycode, levelOne, key.state & numLockMask_);
    modifiers_ = modifiersAfter(event, levelOne);
    const bool wasDown = key.keycode < down_.size() && down_[key.keycode];
    if (key.keycode < down_.size()) down_[key.keycode] = press;
    if (windowsKey.vk == 0) {
        // A modifier Windows has no key for (AltGr's own code, Super) only
        // changes the state; any other key is an OEM key, so that what it types arrives.
        if (IsModifierKey(levelOne)) return;
        windowsKey.vk = kOemKey;
    }

    BackendEvent e;
    e.kind = press ? EventKind::KeyDown : EventKind::KeyUp;
    e.window = window;
    e.vk = windowsKey.vk;
    e.scanCode = windowsKey.scanCode;
    e.extended = windowsKey.extended;
    e.repeat = press && wasDown;
    e.modifiers = modifiers_;
    if (!press) {
        pending_.push_back(e);
        return;
    }
    // The input method sees every press first. One it keeps (a dead key, a
    // key inside a compose sequence) types nothing; at the end of a sequence
    // it puts back, at the head of Xlib's queue, the press that carries the
    // composed text (and a modifier press it held back). Those are taken here
    // at once, so that nothing read meanwhile overtakes them.
    const int queuedBefore = inputContext_ ? XEventsQueued(display_, QueuedAlready) : 0;
    if (inputContext_ && XFilterEvent(&event, focusWindow_)) {
        composing_ = e;
        const int givenBack = XEventsQueued(display_, QueuedAlready) - queuedBefore;
        if (givenBack <= 0) {
            pending_.push_back(e);  // the key was pressed, though it typed nothing yet
            return;
        }
        for (int i = 0; i < givenBack; ++i) {
            XEvent back;
            XNextEvent(display_, &back);
            if (IsKeyEvent(back)) translateOne(back, window);
        }
        return;
    }
    e.ch = typedCharacter(event);
    if (e.ch == 0) e.ch = ControlCharacter(windowsKey.vk, modifiers_);
    pending_.push_back(e);
}

}  // namespace platform::x11
