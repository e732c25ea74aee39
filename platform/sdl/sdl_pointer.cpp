#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/sdl_backend_state.h"

namespace platform::sdl {

void SdlBackend::cursorPos(int& x, int& y) {
    if (grabbing_ == 0 && system_->pointer(x, y)) return;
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
        system_->ungrab(native->window);
        if (grabbing_ == window) grabbing_ = 0;
        if (grabWanted_ == window) grabWanted_ = 0;
        return true;
    }
    grabWanted_ = window;
    // Held until we let go: every way of losing it (the window unmapped, made
    // anew, the focus moved) comes as an event and is answered there.
    if (grabbing_ == window) return true;
    // Only a window that has just been made is waited for while it is mapped.
    const bool first = !native->grabAsked;
    native->grabAsked = true;
    return takeGrab(window, *native, first);
}

bool SdlBackend::takeGrab(NativeId window, Native& native, bool waitForMap) {
    SDL_RaiseWindow(native.window);
    // Asked of the window system first: SDL says nothing of the result, and it
    // keeps trying for seconds while another client holds the pointer, which
    // would freeze the show. Once we hold both, SDL's own grab is granted at once.
    const WindowSystem::Grab outcome = system_->grab(native.window, waitForMap);
    if (outcome != WindowSystem::Grab::Held) {
        if (grabbing_ == window) grabbing_ = 0;
        if (outcome == WindowSystem::Grab::HeldByOther && !waitingForGrab_)
            std::fputs("quorin: waiting for the keyboard grab\n", stderr);
        waitingForGrab_ = waitingForGrab_ || outcome == WindowSystem::Grab::HeldByOther;
        return false;
    }
    waitingForGrab_ = false;
    if (!system_->guardHoldsInput()) {
        SDL_SetWindowGrab(native.window, SDL_TRUE);
        SDL_SetWindowKeyboardGrab(native.window, SDL_TRUE);
        keepPointerFree(native);
    }
    system_->pointer(pointerX_, pointerY_);
    grabbing_ = window;
    return true;
}

// SDL grabs the pointer confined to the window, and does so again as the
// window's focus or mapping changes; when another client moves the window,
// the server would drag the pointer along, and the show would take that for
// the user's hand. Our own grab, confined to nothing, takes the place of SDL's.
void SdlBackend::keepPointerFree(Native& native) { system_->grab(native.window, false); }

}  // namespace platform::sdl
