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

// What the core learns from the pointer over our surfaces, as events in the
// input queue; apart from the wl_pointer so that it can be tried without a
// compositor.
class PointerTracker {
public:
    // Where a surface's pixel (0, 0) lies on the screen, its pixels per
    // surface unit, and the window its input goes to.
    struct Place {
        int x = 0;
        int y = 0;
        int scale = 1;
        NativeId window = 0;
    };

    explicit PointerTracker(InputQueue& queue) : queue_(queue) {}

    void position(int& x, int& y) const {
        x = x_;
        y = y_;
    }
    void setPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void setModifiers(uint16_t modifiers) { modifiers_ = modifiers; }
    // The surface of ours the pointer is over, or none.
    wl_surface* over() const { return over_; }

    void enter(wl_surface* surface, const Place& place, double sx, double sy);
    // The surface's place as it stands now: the core may have moved its
    // window since, and the pointer's position then moves with it.
    void relocate(const Place& now);
    void leave(wl_surface* surface);
    void motion(double sx, double sy);
    void button(uint32_t button, bool press);
    void axis(uint32_t axis, double value);

private:
    bool moveTo(double sx, double sy);
    BackendEvent at(EventKind kind) const;

    InputQueue& queue_;
    wl_surface* over_ = nullptr;
    Place place_;
    double sx_ = 0;  // the last place on the surface, in its units
    double sy_ = 0;
    int x_ = 0;
    int y_ = 0;
    uint16_t modifiers_ = 0;
    double wheel_ = 0;  // turned but not yet a whole notch
};

class WaylandPointer {
public:
    using Place = PointerTracker::Place;
    // Fills in the place of a surface; false for a surface not ours.
    using Locate = std::function<bool(wl_surface* surface, Place& place)>;

    WaylandPointer(wl_seat* seat, InputQueue& queue, Locate locate);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    void position(int& x, int& y) const { tracker_.position(x, y); }
    // Where the core put the pointer: Wayland lets no client move it, so
    // this is where it is taken to be until it next moves.
    void setPosition(int x, int y) { tracker_.setPosition(x, y); }
    void showCursor(bool visible);
    void setModifiers(uint16_t modifiers) { tracker_.setModifiers(modifiers); }

    // For the listener.
    void enter(uint32_t serial, wl_surface* surface, double sx, double sy);
    void leave(wl_surface* surface) { tracker_.leave(surface); }
    void motion(double sx, double sy) {
        if (relocate()) tracker_.motion(sx, sy);
    }
    void button(uint32_t button, bool press) {
        if (relocate()) tracker_.button(button, press);
    }
    void axis(uint32_t axis, double value) {
        if (relocate()) tracker_.axis(axis, value);
    }

private:
    // Finds the surface's place again; false, and the pointer over nothing
    // of ours, when the surface is no longer ours.
    bool relocate();

    wl_pointer* pointer_ = nullptr;
    PointerTracker tracker_;
    Locate locate_;
    uint32_t enterSerial_ = 0;
    bool cursorVisible_ = true;
};

}  // namespace platform::wayland
