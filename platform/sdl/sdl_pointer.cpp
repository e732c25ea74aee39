#include <SDL.h>

#include <algorithm>

#include "platform/sdl/guardian_link.h"
#include "platform/sdl/sdl_backend_state.h"

namespace platform::sdl {

void SdlBackend::cursorPos(int& x, int& y) {
    if (grabbing_ == 0 && x11_.pointer(x, y)) return;
    x = pointerX_;
    y = pointerY_;
}

void SdlBackend::setCursorPos(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
    pointerX_ = std::clamp(x, 0, std::max(0, screenWidth() - 1));
    pointerY_ = std::clamp(y, 0, std::max(0, screenHeight() - 1));
}

bool SdlBackend::grabInput(NativeId window, bool grab) {
    Native* native = find(window);
    if (!native) return false;
    if (!grab) {
        SDL_SetWindowKeyboardGrab(native->window, SDL_FALSE);
        SDL_SetWindowGrab(native->window, SDL_FALSE);
        X11Session::ungrab(native->window);
        if (grabbing_ == window) grabbing_ = 0;
        return true;
    }
    SDL_RaiseWindow(native->window);
    TakeInputFromGuardian(native->window);
    // Asked of the server first: SDL says nothing of the result, and it keeps
    // trying for seconds while another client holds the pointer, which would
    // freeze the show. Once we hold both, SDL's own grab is granted at once.
    if (!X11Session::grab(native->window)) return false;
    SDL_SetWindowGrab(native->window, SDL_TRUE);
    SDL_SetWindowKeyboardGrab(native->window, SDL_TRUE);
    // SDL lets go of both when it has not yet heard that its window has the
    // focus, which it may not while the guardian held the keyboard: ours again.
    X11Session::grab(native->window);
    x11_.pointer(pointerX_, pointerY_);
    grabbing_ = window;
    return true;
}

}  // namespace platform::sdl
