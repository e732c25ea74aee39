#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/window_system.h"

namespace platform {

std::unique_ptr<Backend> CreateSdlBackend(std::unique_ptr<sdl::WindowSystem> system) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // We are the screen saver: SDL must not hold the system's one off meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGINT and SIGTERM end the program as they end any other; SDL would turn them into events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL connects to the session bus at start, and we use nothing of it. Where
    // there is none, libdbus would start one for the display (a dbus-daemon that
    // outlives us) and make the first frame wait for it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    system->prepareSdl();
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    system->sdlStarted(started);
    if (!started) return nullptr;
    // The keys come from the window system, which reads them itself; its own
    // events reach it through SDL's messages.
    SDL_StopTextInput();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_TEXTEDITING})
        SDL_EventState(type, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (std::getenv("QUORIN_BENCH"))
        std::fprintf(stderr, "quorin-bench: display open %.1f ms after start\n",
                     sdl::MillisecondsSinceStart());
    return std::make_unique<sdl::SdlBackend>(std::move(system));
}

}  // namespace platform
