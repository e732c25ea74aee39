// The role of a surface above everything on its output, where the compositor
// offers the layer shell: the overlay layer, anchored to every edge, taking
// the keyboard for itself, and moving no panel aside.
#pragma once

#include "platform/wayland/output_surface_role.h"

namespace platform::wayland {

// Null when the compositor has no zwlr_layer_shell_v1.
OutputSurfaceRoleFactoryMaker LayerSurfaceRoles();

}  // namespace platform::wayland
