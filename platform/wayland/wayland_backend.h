// The Wayland display system's backend, on libwayland-client alone: one
// full-output surface per output while the core's cover window exists, the
// cover on the first output's surface and every other window of the core
// composed into it above the cover (inside a lock no other surface of ours
// may exist); the others stay black.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/wayland/output_surface_role.h"

namespace platform {

// On the compositor of $WAYLAND_DISPLAY, with layer surfaces where it offers
// the layer shell and fullscreen toplevels elsewhere. Null when it cannot run.
std::unique_ptr<Backend> CreateWaylandBackend();

// The same with the surfaces' roles made by `roles` (a session lock, say).
// Null when it cannot run or the roles cannot be had.
std::unique_ptr<Backend> CreateWaylandBackendWithRoles(
    const wayland::OutputSurfaceRoleFactoryMaker& roles);

}  // namespace platform
