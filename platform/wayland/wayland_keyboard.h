// The seat's keyboard: the keymap the compositor sends, its modifiers, the
// keys in order into the input queue, and key repeat at the rate and delay
// the compositor announces, made by the backend's wait.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend.h"
#include "platform/wayland/input_queue.h"
#include "platform/wayland/xkb_keys.h"

struct wl_keyboard;
struct wl_seat;
struct wl_surface;

namespace platform::wayland {

class WaylandKeyboard {
public:
    // The window whose keys a surface gets, 0 for a surface whose keys go nowhere.
    using WindowOfSurface = std::function<NativeId(wl_surface* surface)>;

    WaylandKeyboard(wl_seat* seat, InputQueue& queue, WindowOfSurface windowOf);
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The surface that has the keyboard focus, null for none.
    wl_surface* focus() const { return focus_; }
    uint16_t modifiers() const { return keys_.modifiers(); }

    // Milliseconds until the held key repeats, from `now`; UINT32_MAX for none.
    uint32_t msUntilRepeat(uint32_t now) const;
    // Queues the repeats due by `now`.
    void repeatDue(uint32_t now);

    // For the listener.
    void keymap(uint32_t format, int fd, uint32_t size);
    void enter(wl_surface* surface);
    void leave(wl_surface* surface);
    void key(uint32_t key, bool press);
    void modifiersChanged(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void repeatInfo(int32_t rate, int32_t delay);

private:
    void stopRepeat() { repeating_ = false; }
    // The window the focused surface's keys go to, asked afresh: windows come and go.
    NativeId focusedWindow() const { return focus_ ? windowOf_(focus_) : 0; }
    void tellFocus(EventKind kind, NativeId window);

    wl_keyboard* keyboard_ = nullptr;
    InputQueue& queue_;
    KeyTranslator keys_;
    WindowOfSurface windowOf_;
    wl_surface* focus_ = nullptr;
    // Repeat: what the compositor announced (rate 0: none), and the key held.
    int32_t rate_ = 25;
    int32_t delay_ = 600;
    bool repeating_ = false;
    uint32_t repeatKey_ = 0;
    uint32_t nextRepeat_ = 0;
};

}  // namespace platform::wayland
