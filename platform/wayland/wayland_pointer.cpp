#include "platform/wayland/wayland_pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cmath>

namespace platform::wayland {

namespace {

WaylandPointer* Of(void* data) { return static_cast<WaylandPointer*>(data); }

void OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t sx,
             wl_fixed_t sy) {
    Of(data)->enter(serial, surface, wl_fixed_to_double(sx), wl_fixed_to_double(sy));
}
void OnLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) { Of(data)->leave(surface); }
void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t sx, wl_fixed_t sy) {
    Of(data)->motion(wl_fixed_to_double(sx), wl_fixed_to_double(sy));
}
void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    Of(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void OnAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    Of(data)->axis(axis, wl_fixed_to_double(value));
}

const wl_pointer_listener PointerListener = {OnEnter, OnLeave, OnMotion, OnButton, OnAxis};

// One notch of a wheel, in the units of wl_pointer.axis.
constexpr double kNotch = 10.0;

}  // namespace

WaylandPointer::WaylandPointer(wl_seat* seat, InputQueue& queue, Locate locate)
    : queue_(queue), locate_(std::move(locate)) {
    pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer_, &PointerListener, this);
}

WaylandPointer::~WaylandPointer() {
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer_);
    else
        wl_pointer_destroy(pointer_);
}

void WaylandPointer::showCursor(bool visible) {
    cursorVisible_ = visible;
    // A client sets the cursor only on its own surfaces, from their enter's serial.
    if (!over_) return;
    if (!visible) wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
}

BackendEvent WaylandPointer::at(EventKind kind) const {
    BackendEvent e;
    e.kind = kind;
    e.window = place_.window;
    e.x = x_;
    e.y = y_;
    e.modifiers = modifiers_;
    return e;
}

bool WaylandPointer::relocate() {
    if (!over_) return false;
    Place now;
    if (!locate_(over_, now)) {
        over_ = nullptr;
        return false;
    }
    const bool moved = now.x != place_.x || now.y != place_.y || now.scale != place_.scale ||
                       now.window != place_.window;
    place_ = now;
    if (moved) moveTo(sx_, sy_);
    return true;
}

void WaylandPointer::moveTo(double sx, double sy) {
    sx_ = sx;
    sy_ = sy;
    const int x = place_.x + static_cast<int>(std::floor(sx * place_.scale));
    const int y = place_.y + static_cast<int>(std::floor(sy * place_.scale));
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    queue_.push(at(EventKind::Motion));
}

// The pointer came onto a surface of ours: its place is known from here, and
// that is a motion (the first the core sees takes it as the origin, not a move).
void WaylandPointer::enter(uint32_t serial, wl_surface* surface, double sx, double sy) {
    Place place;
    if (!locate_(surface, place)) return;
    over_ = surface;
    place_ = place;
    enterSerial_ = serial;
    if (!cursorVisible_) wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
    moveTo(sx, sy);
}

// A surface we destroyed comes as null.
void WaylandPointer::leave(wl_surface* surface) {
    if (surface == over_ || !surface) over_ = nullptr;
}

void WaylandPointer::motion(double sx, double sy) {
    if (relocate()) moveTo(sx, sy);
}

void WaylandPointer::button(uint32_t button, bool press) {
    if (!relocate()) return;
    BackendEvent e = at(press ? EventKind::ButtonDown : EventKind::ButtonUp);
    switch (button) {
    case BTN_LEFT:
        e.button = ButtonLeft;
        break;
    case BTN_MIDDLE:
        e.button = ButtonMiddle;
        break;
    case BTN_RIGHT:
        e.button = ButtonRight;
        break;
    default:
        return;
    }
    queue_.push(e);
}

void WaylandPointer::axis(uint32_t axis, double value) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !relocate()) return;
    wheel_ += value;
    const int notches = static_cast<int>(wheel_ / kNotch);
    if (notches == 0) return;
    wheel_ -= notches * kNotch;
    BackendEvent e = at(EventKind::Wheel);
    e.wheel = -notches;  // the compositor counts towards the user
    queue_.push(e);
}

}  // namespace platform::wayland
