// What SDL does not tell reliably on X11: where the pointer really is (SDL's
// global mouse state goes stale when another client moves the pointer) and
// whether a grab was granted. Asked of the X server directly.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/window_system.h"

namespace platform::sdl {

class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // The session's own connection, null when none could be opened.
    struct _XDisplay* connection() const {
        return static_cast<struct _XDisplay*>(display_);
    }
    // False when no own connection could be opened.
    bool pointer(int& x, int& y);
    // The default X screen's size, as the server has it now.
    bool screenSize(int& width, int& height);
    // Its RandR monitors (1.5), which include those set with xrandr
    // --setmonitor; none without the extension.
    std::vector<MonitorArea> monitors();
    // Xft.dpi of the server's resource database, 96 where it is not set.
    int xftDpi();
    using Grab = WindowSystem::Grab;
    // Grabs keyboard and pointer for the window on SDL's own connection. With
    // `waitForMap`, retries for a moment while the window is still being
    // mapped; a grab that another client holds fails at once.
    static Grab grab(SDL_Window* window, bool waitForMap);
    static void ungrab(SDL_Window* window);
    // Asks for visibility notices of the window, which SDL does not select.
    static void watchVisibility(SDL_Window* window);
    // SDL wakes its event wait with a message to the window from a second
    // connection; when the window has just been destroyed on the first, the
    // X server answers BadWindow, and Xlib's default would exit with 1. Such
    // errors are dropped, and so are those about a cover that another client
    // destroyed; every other goes to the handler installed before.
    static void dropHarmlessErrors();

private:
    void* display_ = nullptr;  // Display*, kept out of this header
};

}  // namespace platform::sdl
