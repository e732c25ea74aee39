#include "platform/wayland/wayland_pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cmath>
#include <utility>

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

// The pointer is the seat's version, which sends the frame and the wheel's
// details too: libwayland aborts on an event without its function.
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisSteps(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener PointerListener = {
    .enter = OnEnter,
    .leave = OnLeave,
    .motion = OnMotion,
    .button = OnButton,
    .axis = OnAxis,
    .frame = OnFrame,
    .axis_source = OnAxisSource,
    .axis_stop = OnAxisStop,
    .axis_discrete = OnAxisSteps,
    .axis_value120 = OnAxisSteps,
};

// One notch of a wheel, in the units of wl_pointer.axis.
constexpr double kNotch = 10.0;

}  // namespace

BackendEvent PointerTracker::at(EventKind kind) const {
    BackendEvent e;
    e.kind = kind;
    e.window = place_.window;
    e.x = x_;
    e.y = y_;
    e.modifiers = modifiers_;
    return e;
}

// False when the pointer is still on the same pixel.
bool PointerTracker::moveTo(double sx, double sy) {
    sx_ = sx;
    sy_ = sy;
    const int x = place_.x + static_cast<int>(std::floor(sx * place_.scale));
    const int y = place_.y + static_cast<int>(std::floor(sy * place_.scale));
    if (x == x_ && y == y_) return false;
    x_ = x;
    y_ = y;
    return true;
}

// The pointer came onto a surface of ours: its place is known from here on.
// That is a motion even where it is the place taken so far (a pointer that
// arrives at 0,0): the first motion the core sees is where the pointer was
// first seen, and later moves are measured from it.
void PointerTracker::enter(wl_surface* surface, const Place& place, double sx, double sy) {
    over_ = surface;
    place_ = place;
    moveTo(sx, sy);
    queue_.push(at(EventKind::Motion));
}

void PointerTracker::relocate(const Place& now) {
    if (!over_) return;
    const bool moved = now.x != place_.x || now.y != place_.y || now.scale != place_.scale ||
                       now.window != place_.window;
    place_ = now;
    if (moved && moveTo(sx_, sy_)) queue_.push(at(EventKind::Motion));
}

// A surface we destroyed comes as null.
void PointerTracker::leave(wl_surface* surface) {
    if (surface == over_ || !surface) over_ = nullptr;
}

void PointerTracker::motion(double sx, double sy) {
    if (over_ && moveTo(sx, sy)) queue_.push(at(EventKind::Motion));
}

void PointerTracker::button(uint32_t button, bool press) {
    if (!over_) return;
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

void PointerTracker::axis(uint32_t axis, double value) {
    if (!over_ || axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    wheel_ += value;
    const int notches = static_cast<int>(wheel_ / kNotch);
    if (notches == 0) return;
    wheel_ -= notches * kNotch;
    BackendEvent e = at(EventKind::Wheel);
    e.wheel = -notches;  // the compositor counts towards the user
    queue_.push(e);
}

WaylandPointer::WaylandPointer(wl_seat* seat, InputQueue& queue, Locate locate)
    : tracker_(queue), locate_(std::move(locate)) {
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
    if (!tracker_.over()) return;
    if (!visible) wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
}

bool WaylandPointer::relocate() {
    wl_surface* over = tracker_.over();
    if (!over) return false;
    Place now;
    if (!locate_(over, now)) {
        tracker_.leave(over);
        return false;
    }
    tracker_.relocate(now);
    return true;
}

void WaylandPointer::enter(uint32_t serial, wl_surface* surface, double sx, double sy) {
    Place place;
    if (!locate_(surface, place)) return;
    enterSerial_ = serial;
    if (!cursorVisible_) wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
    tracker_.enter(surface, place, sx, sy);
}

}  // namespace platform::wayland
