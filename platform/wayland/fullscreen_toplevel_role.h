// The role of a surface on a compositor without the layer shell: an
// xdg_toplevel made fullscreen on its output. Other windows may rise above
// it there, which an unprotected show can live with.
#pragma once

#include "platform/wayland/output_surface_role.h"

namespace platform::wayland {

OutputSurfaceRoleFactoryMaker FullscreenToplevelRoles();

}  // namespace platform::wayland
