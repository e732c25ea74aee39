#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/x11/x11_session.h"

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
    // The backend reads the keys itself, through an input method of its own
    // (x11_keyboard). SDL's would filter the keys it reads before they reach
    // us; an input method name that no server has keeps SDL from opening one.
    const char* modifiers = std::getenv("XMODIFIERS");
    const std::string userModifiers = modifiers ? modifiers : "";
    setenv("XMODIFIERS", "@im=quorin-reads-its-own-keys", 1);
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (modifiers)
        setenv("XMODIFIERS", userModifiers.c_str(), 1);
    else
        unsetenv("XMODIFIERS");
    if (!started) return nullptr;
    sdl::X11Session::dropHarmlessErrors();
    SDL_StopTextInput();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_TEXTEDITING})
        SDL_EventState(type, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (std::getenv("QUORIN_BENCH"))
        std::fprintf(stderr, "quorin-bench: display open %.1f ms after start\n",
                     sdl::MillisecondsSinceStart());
    return std::make_unique<sdl::SdlBackend>();
}

}  // namespace platform
