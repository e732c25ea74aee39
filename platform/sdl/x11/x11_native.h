// The X connection and window behind an SDL window, for the files of the
// backend that speak to the X server directly.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace platform::sdl {

// False when the window is not an X11 window.
bool X11NativeOf(SDL_Window* window, Display*& display, Window& xwindow);

}  // namespace platform::sdl
