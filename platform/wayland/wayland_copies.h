// Copies of the program on one compositor know of each other by locks on
// files named after its socket, in the user's private runtime folder.
#pragma once

#include <string>

namespace platform::wayland {

// The stem of the files for the compositor `socketName` names ($WAYLAND_DISPLAY:
// a name or a full path); empty when the private folder cannot be had.
std::string CopiesStem(const std::string& socketName);

}  // namespace platform::wayland
