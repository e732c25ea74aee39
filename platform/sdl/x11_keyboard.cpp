#include "platform/sdl/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <clocale>
#include <string>
#include <string_view>

#include "platform/sdl/x11_keys.h"
#include "platform/text/cp1252.h"

// Xlib's hook for input methods: a filter that XFilterEvent, which SDL calls
// for every event it reads, asks first. Exported by libX11, not declared in
// its public headers.
extern "C" {
void _XRegisterFilterByType(Display* display, Window window, int startType, int endType,
                            Bool (*filter)(Display*, Window, XEvent*, XPointer), XPointer clientData);
void _XUnregisterFilter(Display* display, Window window,
                        Bool (*filter)(Display*, Window, XEvent*, XPointer), XPointer clientData);
}

namespace platform::sdl {

namespace {

constexpr uint16_t kOemKey = 0xDF;  // VK_OEM_8, for miscellaneous characters

bool IsAltGr(unsigned long keysym) { return keysym == XK_ISO_Level3_Shift || keysym == XK_Mode_switch; }

unsigned long LevelOneKeysym(Display* display, const XKeyEvent& key) {
    const unsigned group = (key.state >> 13) & 3;  // XKB keeps the layout group here
    KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(key.keycode), group, 0);
    if (keysym == NoSymbol && group != 0)
        keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(key.keycode), 0, 0);
    return keysym;
}

// The code point of a keysym, for a connection without an input method.
uint32_t CodePointOfKeysym(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<uint32_t>(keysym);
    if (keysym >= 0x1000000 && keysym <= 0x110FFFF) return static_cast<uint32_t>(keysym - 0x1000000);
    if (keysym == XK_EuroSign) return 0x20AC;
    return 0;
}

}  // namespace

X11Keyboard::~X11Keyboard() { close(); }

void X11Keyboard::open(Display* display) {
    if (display_ || !display) return;
    display_ = display;
    // Held keys send presses only: a repeat is then a press of a key that is down.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    learnModifierBits();
    openInputMethod();
}

// Xlib's own input method, whatever XMODIFIERS names: no other process sees
// the keys typed into a password field. Its compose table is the UTF-8 one,
// so that dead keys and compose give every character the layout can make.
void X11Keyboard::openInputMethod() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) std::setlocale(LC_CTYPE, before.c_str());
    const char* modifiersBefore = XSetLocaleModifiers(nullptr);
    const std::string keptModifiers = modifiersBefore ? modifiersBefore : "";
    if (XSetLocaleModifiers("@im=none")) inputMethod_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    XSetLocaleModifiers(keptModifiers.c_str());
    std::setlocale(LC_CTYPE, before.c_str());
    if (!inputMethod_) return;
    focusWindow_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, InputOnly,
                                 CopyFromParent, 0, nullptr);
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
    while (!watched_.empty()) unwatch(watched_.begin()->first);
    pending_.clear();
    if (inputContext_) XDestroyIC(inputContext_);
    if (inputMethod_) XCloseIM(inputMethod_);
    if (focusWindow_ && display_) XDestroyWindow(display_, focusWindow_);
    inputContext_ = nullptr;
    inputMethod_ = nullptr;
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
            if (keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L || keysym == XK_Meta_R)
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

bool X11Keyboard::isKeyEvent(const XEvent& event) {
    return event.type == KeyPress || event.type == KeyRelease;
}

void X11Keyboard::watch(unsigned long xwindow, NativeId id) {
    if (!display_ || watched_.count(xwindow)) return;
    watched_[xwindow] = id;
    _XRegisterFilterByType(display_, xwindow, KeyPress, KeyRelease, handOver, reinterpret_cast<XPointer>(this));
}

void X11Keyboard::unwatch(unsigned long xwindow) {
    if (!watched_.erase(xwindow) || !display_) return;
    _XUnregisterFilter(display_, xwindow, handOver, reinterpret_cast<XPointer>(this));
}

int X11Keyboard::handOver(Display*, Window, XEvent* event, XPointer self) {
    reinterpret_cast<X11Keyboard*>(self)->translate(*event);
    return True;  // SDL never sees it
}

bool X11Keyboard::next(BackendEvent& out) {
    while (pending_.empty()) {
        if (!display_ || XEventsQueued(display_, QueuedAlready) == 0) return false;
        XEvent head;
        XPeekEvent(display_, &head);
        if (!isKeyEvent(head)) return false;
        XNextEvent(display_, &head);
        translate(head);
    }
    out = pending_.front();
    pending_.pop_front();
    return true;
}

uint16_t X11Keyboard::modifiersAfter(const XEvent& event, unsigned long levelOne) const {
    const XKeyEvent& key = event.xkey;
    bool shift = key.state & ShiftMask, ctrl = key.state & ControlMask;
    bool alt = key.state & altMask_, altGr = key.state & altGrMask_;
    // The state is that before the event: the key itself may be a modifier.
    const bool press = event.type == KeyPress;
    if (levelOne == XK_Shift_L || levelOne == XK_Shift_R) shift = press;
    if (levelOne == XK_Control_L || levelOne == XK_Control_R) ctrl = press;
    if (levelOne == XK_Alt_L || levelOne == XK_Alt_R || levelOne == XK_Meta_L || levelOne == XK_Meta_R) alt = press;
    if (IsAltGr(levelOne)) altGr = press;
    uint16_t result = 0;
    if (shift) result |= ModShift;
    if (ctrl || altGr) result |= ModCtrl;
    if (alt || altGr) result |= ModAlt;
    return result;
}

uint8_t X11Keyboard::typedCharacter(XEvent& event) {
    char text[64];
    KeySym keysym = NoSymbol;
    uint8_t ch = 0;
    if (inputContext_) {
        Status status = 0;
        const int length = Xutf8LookupString(inputContext_, &event.xkey, text, sizeof text, &keysym, &status);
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

void X11Keyboard::translate(const XEvent& event) {
    XEvent copy = event;
    const auto window = watched_.find(event.xkey.window);
    translateOne(copy, window == watched_.end() ? 0 : window->second);
}

void X11Keyboard::translateOne(XEvent& event, NativeId window) {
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
            if (isKeyEvent(back)) translateOne(back, window);
        }
        return;
    }
    e.ch = typedCharacter(event);
    if (e.ch == 0) e.ch = ControlCharacter(windowsKey, modifiers_);
    pending_.push_back(e);
}

}  // namespace platform::sdl
