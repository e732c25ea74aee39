// Whether the X server is XWayland: its grabs hold only among X clients, so
// the compositor's own key bindings and native windows get past them.
#pragma once

namespace platform::sdl {

// False as well when $DISPLAY cannot be opened.
bool ServerIsXWayland();

}  // namespace platform::sdl
