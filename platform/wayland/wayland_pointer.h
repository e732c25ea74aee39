// The seat's pointer: where it is in screen coordinates (the surface's
// output's place on the screen plus the place on the surface, in pixels), its
// buttons and wheel into the input queue, and the cursor hidden on request.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/backend.h"
#include "platform/wayland/input_queue.h"

struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace platform::wayland {

class WaylandPointer {
public:
    // Where a surface's pixel (0, 0) lies on the screen, its pixels per
    // surface unit, and the window its input goes to; false for a surface not ours.
    struct Place {
        int x = 0;
        int y = 0;
        int scale = 1;
        NativeId window = 0;
    };
    using Locate = std::function<bool(wl_surface* surface, Place& place)>;

    WaylandPointer(wl_seat* seat, InputQueue& queue, Locate locate);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    void position(int& x, int& y) const {
        x = x_;
        y = y_;
    }
    // Where the core put the pointer: Wayland lets no client move it, so
    // this is where it is taken to be until it next moves.
    void setPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void showCursor(bool visible);
    void setModifiers(uint16_t modifiers) { modifiers_ = modifiers; }

    // For the listener.
    void enter(uint32_t serial, wl_surface* surface, double sx, double sy);
    void leave(wl_surface* surface);
    void motion(double sx, double sy);
    void button(uint32_t button, bool press);
    void axis(uint32_t axis, double value);

private:
    void moveTo(double sx, double sy);
    // Finds the surface's place again, as the core may have moved its
    // window since (the pointer's position then moves with it); false, and
    // the pointer over nothing of ours, when the surface is no longer ours.
    bool relocate();
    BackendEvent at(EventKind kind) const;

    wl_pointer* pointer_ = nullptr;
    InputQueue& queue_;
    Locate locate_;
    wl_surface* over_ = nullptr;
    Place place_;
    double sx_ = 0;  // the last place on the surface, in its units
    double sy_ = 0;
    uint32_t enterSerial_ = 0;
    bool cursorVisible_ = true;
    int x_ = 0;
    int y_ = 0;
    uint16_t modifiers_ = 0;
    double wheel_ = 0;  // turned but not yet a whole notch
};

}  // namespace platform::wayland
