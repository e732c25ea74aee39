#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/x11_session.h"

namespace platform {

std::unique_ptr<Backend> CreateSdlBackend() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // We are the screen saver: SDL must not hold the system's one off meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGINT and SIGTERM end the program as they end any other; SDL would turn them into events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL connects to the session bus at start, and we use nothing of it. Where
    // there is none, libdbus would start one for the display (a dbus-daemon that
    // outlives us) and make the first frame wait for it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    sdl::X11Session::dropHarmlessErrors();
    SDL_StartTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (std::getenv("QUORIN_BENCH"))
        std::fprintf(stderr, "quorin-bench: display open %.1f ms after start\n", sdl::MillisecondsSinceStart());
    return std::make_unique<sdl::SdlBackend>();
}

}  // namespace platform
