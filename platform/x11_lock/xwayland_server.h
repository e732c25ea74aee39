// Whether the X server is XWayland: its grabs hold only among X clients, so
// the compositor's own key bindings and native windows get past them.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// False as well when $DISPLAY cannot be opened.
bool ServerIsXWayland();
// Asked on a connection the caller has open.
bool ServerIsXWayland(Display* display);
// The half of it that the XWAYLAND extension does not tell: XWayland before
// 23.1 has no extension of its own, but names every RandR output it makes for
// a Wayland output "XWAYLAND<n>".
bool HasXWaylandOutputs(Display* display);

}  // namespace platform::x11
