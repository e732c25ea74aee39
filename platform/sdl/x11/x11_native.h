// The X connection and window behind an SDL window, and the X event behind
// SDL's message, for the files that speak to the X server directly.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

// False when the window is not an X11 window.
bool X11NativeOf(SDL_Window* window, Display*& display, Window& xwindow);
// The X event behind one of SDL's native-event messages; null for another system's.
const XEvent* X11EventOf(const SDL_SysWMmsg* message);

}  // namespace platform::sdl
