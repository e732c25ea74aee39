/*
 * Turns wl_keyboard events into BackendEvents for the input queue. The listener functions get the
 * object back from their data pointer and call the method for each event. Key codes go through
 * keys_, which holds the keymap and modifiers, and events carry the window that windowOf_ gives
 * for the surface in focus. A repeat is armed by key(); the caller's wait then asks msUntilRepeat
 * how long to sleep and calls repeatDue to queue the repeat.
 */
#include "platform/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <string>

#include "platform/boot_clock.h"

namespace platform::wayland {

namespace {

WaylandKeyboard* Of(void* data) { return static_cast<WaylandKeyboard*>(data); }

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Of(data)->keymap(format, fd, size);
}
void OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    Of(data)->enter(surface);
}
void OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) { Of(data)->leave(surface); }
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    Of(data)->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
    Of(data)->modifiersChanged(depressed, latched, locked, group);
}
void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    Of(data)->repeatInfo(rate, delay);
}

const wl_keyboard_listener KeyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                               OnKey,    OnModifiers, OnRepeatInfo};

// Past this a keymap is no keymap: the compositor's are some 60 KiB.
constexpr uint32_t kLargestKeymap = 16u << 20;

}  // namespace

WaylandKeyboard::WaylandKeyboard(wl_seat* seat, InputQueue& queue, WindowOfSurface windowOf)
    : queue_(queue), windowOf_(std::move(windowOf)) {
    keyboard_ = wl_seat_get_keyboard(seat);
    // The listener keeps this address as its data, so the object must stay where it is for as long
    // as keyboard_ lives.
    wl_keyboard_add_listener(keyboard_, &KeyboardListener, this);
}

WaylandKeyboard::~WaylandKeyboard() {
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard_);
    else
        wl_keyboard_destroy(keyboard_);
}

// The descriptor is ours to close, whether or not the keymap is taken. One of another format, of
// size 0, too large or not mappable leaves the keys as they were. A held key stops repeating in
// each case, since its code may now mean something else.
void WaylandKeyboard::keymap(uint32_t format, int fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size <= kLargestKeymap) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // The text ends in a NUL that is counted in the size.
            const std::string keymap(static_cast<const char*>(text), size - 1);
            munmap(text, size);
            keys_.setKeymap(keymap);
        }
    }
    close(fd);
    stopRepeat();
}

void WaylandKeyboard::tellFocus(EventKind kind, NativeId window) {
    if (!window) return;
    BackendEvent e;
    e.kind = kind;
    e.window = window;
    queue_.push(e);
}

void WaylandKeyboard::enter(wl_surface* surface) {
    focus_ = surface;
    keys_.reset();
    // focusedWindow() reads focus_, so this has to follow its assignment.
    tellFocus(EventKind::FocusGained, focusedWindow());
}

// A surface we destroyed comes as null: the focus it had goes all the same.
void WaylandKeyboard::leave(wl_surface* surface) {
    // Looked up from the event's surface, not from focus_. A null surface gives window 0, for
    // which tellFocus queues nothing.
    const NativeId window = surface ? windowOf_(surface) : 0;
    if (focus_ == surface || !surface) focus_ = nullptr;
    stopRepeat();
    keys_.reset();
    tellFocus(EventKind::FocusLost, window);
}

void WaylandKeyboard::key(uint32_t key, bool press) {
    const NativeId window = focusedWindow();
    if (!window) return;
    // The last repeating key pressed takes the repeat over: with A held, pressing B repeats B, and
    // letting A go then changes nothing because it is not repeatKey_.
    if (press && rate_ > 0 && keys_.repeats(key)) {
        repeating_ = true;
        repeatKey_ = key;
        nextRepeat_ = MillisecondsSinceBoot() + static_cast<uint32_t>(delay_);
    } else if (!press && repeating_ && key == repeatKey_) {
        stopRepeat();
    }
    std::optional<BackendEvent> e = keys_.translate(key, press);
    if (!e) return;
    e->window = window;
    queue_.push(*e);
}

void WaylandKeyboard::modifiersChanged(uint32_t depressed, uint32_t latched, uint32_t locked,
                                       uint32_t group) {
    keys_.setModifiers(depressed, latched, locked, group);
}

void WaylandKeyboard::repeatInfo(int32_t rate, int32_t delay) {
    rate_ = rate > 0 ? rate : 0;
    delay_ = delay > 0 ? delay : 0;
    // With this and the rate test in key(), repeating_ implies a rate above 0, which the division
    // in repeatDue relies on.
    if (rate_ == 0) stopRepeat();
}

uint32_t WaylandKeyboard::msUntilRepeat(uint32_t now) const {
    if (!repeating_) return UINT32_MAX;
    // The signed difference stays right when the 32-bit clock wraps: a deadline of 5 seen from
    // 0xFFFFFFFB leaves 10 ms. A deadline already past comes out negative and gives 0.
    const int32_t left = static_cast<int32_t>(nextRepeat_ - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void WaylandKeyboard::repeatDue(uint32_t now) {
    // A wait that ran long makes one repeat, not a burst of those it missed.
    if (!repeating_ || static_cast<int32_t>(now - nextRepeat_) < 0) return;
    const NativeId window = focusedWindow();
    if (!window) {
        stopRepeat();
        return;
    }
    // Counted from now, not from the missed deadline: at rate 25 the step is 40 ms, so a deadline
    // of 900 served at 1000 is followed by 1040.
    nextRepeat_ = now + static_cast<uint32_t>(1000 / rate_);
    std::optional<BackendEvent> e = keys_.translate(repeatKey_, true, true);
    if (!e) return;
    e->window = window;
    queue_.push(*e);
}

}  // namespace platform::wayland
