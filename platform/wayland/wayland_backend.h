// The Wayland display system's backend, on libwayland-client alone: one
// full-output surface per output while the core's cover window exists, the
// cover on the first output's surface and every other window of the core
// composed into it above the cover (inside a lock no other surface of ours
// may exist); the others stay black.
#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"
#include "platform/wayland/output_surface_role.h"

namespace platform {

// On the compositor of $WAYLAND_DISPLAY, with layer surfaces where it offers
// the layer shell and fullscreen toplevels elsewhere. Null when it cannot run.
std::unique_ptr<Backend> CreateWaylandBackend();

// What a session lock changes in the backend.
struct WaylandBackendOptions {
    // The surfaces' roles; layer surfaces or fullscreen toplevels when empty.
    wayland::OutputSurfaceRoleFactoryMaker roles;
    // A descriptor the waits also watch (the guard's link), and what to do
    // when it is readable.
    int watched = -1;
    std::function<void()> onWatchedReadable;
    // Called on every wait, before it: gives how long the wait may last at
    // most, in milliseconds (-1: no limit). The guard's heartbeat.
    std::function<int()> beforeWait;
    // The show's output is gone. By default the cover is asked to close.
    std::function<void()> onShowOutputGone;
    // The surfaces stay, with what they last showed, when the cover goes:
    // a lock's surfaces stand until the lock is let go, else the compositor
    // fills the gap with its own colour.
    bool surfacesOutliveTheCover = false;
    // The show is a lock's: a copy of ours already running (a configure
    // dialog, a show without protection) does not stop it. The compositor
    // refuses a second lock itself.
    bool ignoresOtherCopies = false;
};

// The same with what `options` sets. Null when it cannot run or the roles
// cannot be had.
std::unique_ptr<Backend> CreateWaylandBackendWith(const WaylandBackendOptions& options);

}  // namespace platform
