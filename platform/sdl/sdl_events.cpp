#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/text_input.h"

namespace platform::sdl {

void SdlBackend::screenPoint(Uint32 sdlWindow, int x, int y, BackendEvent& out) {
    int wx = 0, wy = 0;
    out.window = idOfSdlWindow(sdlWindow);
    Native* native = find(out.window);
    if (native) {
        wx = native->bounds.x;
        wy = native->bounds.y;
    }
    out.x = wx + x;
    out.y = wy + y;
    if (native && native->coversScreen && rootPointerKnown_) {
        out.x = rootPointerX_;
        out.y = rootPointerY_;
    }
    rootPointerKnown_ = false;  // it belongs to one X event only
    pointerX_ = out.x;
    pointerY_ = out.y;
}

bool SdlBackend::translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const WindowsKey key = TranslateKey(in.key.keysym);
        if (key.vk == 0) return false;
        out.kind = in.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.window = idOfSdlWindow(in.key.windowID);
        out.vk = key.vk;
        out.scanCode = key.scanCode;
        out.extended = key.extended;
        out.repeat = in.key.repeat != 0;
        out.modifiers = TranslateModifiers(in.key.keysym.mod);
        if (in.type == SDL_KEYDOWN) {
            out.ch = TakeTypedCharacter();
            if (out.ch == 0) out.ch = ControlCharacter(key, out.modifiers);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        out.kind = EventKind::Motion;
        screenPoint(in.motion.windowID, in.motion.x, in.motion.y, out);
        out.modifiers = TranslateModifiers(SDL_GetModState());
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (in.button.button == SDL_BUTTON_LEFT) out.button = ButtonLeft;
        else if (in.button.button == SDL_BUTTON_MIDDLE) out.button = ButtonMiddle;
        else if (in.button.button == SDL_BUTTON_RIGHT) out.button = ButtonRight;
        else return false;
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        screenPoint(in.button.windowID, in.button.x, in.button.y, out);
        out.modifiers = TranslateModifiers(SDL_GetModState());
        return true;
    case SDL_WINDOWEVENT: {
        out.window = idOfSdlWindow(in.window.windowID);
        Native* native = find(out.window);
        if (!native) return false;
        switch (in.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // SDL lets go of the X grab when the focus moves, as it does when
            // another program opens a window: the screen's owner takes both back.
            if (grabbing_ == out.window) {
                SDL_SetWindowInputFocus(native->window);
                takeGrab(out.window, *native);
            }
            out.kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CloseRequest; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A cover keeps its pixels through another client's resize, which is undone.
            if (native->coversScreen && sharing(*native)) {
                presentAll(*native);
                return false;
            }
            attachSurface(*native);
            out.kind = EventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            // The buffer still holds every pixel: show them all again at once.
            if (!presentAll(*native)) return false;
            out.kind = EventKind::Exposed;
            return true;
        default: return false;
        }
    }
    case SDL_SYSWMEVENT:
        answerCoverEvent(in.syswm.msg);
        return false;
    default:
        return false;
    }
}

bool SdlBackend::takeQueued(BackendEvent& event) {
    SDL_Event in;
    while (SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (in.type == SDL_TEXTINPUT) continue;  // taken with its key-down, or typed without one
        if (translate(in, event)) return true;
    }
    return false;
}

bool SdlBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    audio_.idle();
    replaceLostCovers();
    if (takeQueued(event)) return true;
    // SDL pumps its connection only when the X server has sent something:
    // the show asks for input several times a tick, and an empty pump costs
    // a dozen system calls.
    SDL_Window* any = windows_.empty() ? nullptr : windows_.begin()->second.window;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        int wait = 0;
        if (timeoutMs == kInfinite) {
            wait = -1;
        } else {
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent > timeoutMs) return false;
            wait = static_cast<int>(std::min<uint32_t>(timeoutMs - spent, 0x7FFFFFFF));
        }
        if (any) {
            if (!X11Session::waitForEvents(any, wait)) return false;
            SDL_PumpEvents();
            if (takeQueued(event)) return true;
        } else {
            SDL_Event in;
            const int got = wait < 0 ? SDL_WaitEvent(&in) : SDL_WaitEventTimeout(&in, wait);
            if (got && in.type != SDL_TEXTINPUT && translate(in, event)) return true;
            if (!got && wait < 0) return false;
        }
        if (wait == 0) return false;
    }
}

}  // namespace platform::sdl
