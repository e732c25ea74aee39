// The role that makes one output's full-output surface a screen of ours: a
// layer surface, a fullscreen toplevel or a session-lock surface. The backend
// owns the wl_surface and its buffers; the role only says how big it is to be
// and when the compositor took it away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

struct wl_display;
struct wl_interface;
struct wl_output;
struct wl_surface;

namespace platform::wayland {

// What a role tells the surface it was given, from inside the dispatch of the
// compositor's events.
class OutputSurfaceRoleEvents {
public:
    virtual ~OutputSurfaceRoleEvents() = default;
    // The compositor configured the surface, and the role acked it: the next
    // commit is to have a buffer of this size. A side of 0 is the client's
    // choice: the output's own size.
    virtual void configured(int width, int height) = 0;
    // The compositor took the surface's role away; nothing of ours shows there.
    virtual void closed() = 0;
};

class OutputSurfaceRole {
public:
    // Destroys the role's objects; the wl_surface stays the backend's.
    virtual ~OutputSurfaceRole() = default;
    // True when, as long as the role stands, the compositor gives this
    // surface every keyboard of the seat (an exclusive layer surface, a lock
    // surface), so that input is ours before the first key arrives.
    virtual bool takesTheKeyboard() const { return false; }
};

// Gives `surface`, on `output`, its role. The role commits the surface bare
// once, so that the compositor sends its first configure. Null when it cannot.
using OutputSurfaceRoleFactory = std::function<std::unique_ptr<OutputSurfaceRole>(
    wl_surface* surface, wl_output* output, OutputSurfaceRoleEvents& events)>;

// A global of the compositor, bound at `version` or at the compositor's own
// where that is lower; null when it is not offered.
using BindGlobal = std::function<void*(const wl_interface* interface, uint32_t version)>;

// Made once the connection stands, before any surface: binds what the roles
// need. An empty factory when the compositor lacks it, and the backend is
// then not made.
using OutputSurfaceRoleFactoryMaker =
    std::function<OutputSurfaceRoleFactory(wl_display* display, const BindGlobal& bind)>;

}  // namespace platform::wayland
