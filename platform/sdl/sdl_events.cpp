#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_backend_state.h"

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
    if (native && native->coversScreen && rootPointer_.known) {
        out.x = rootPointer_.x;
        out.y = rootPointer_.y;
    }
    rootPointer_.known = false;  // it belongs to one native event only
    pointerX_ = out.x;
    pointerY_ = out.y;
}

bool SdlBackend::translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    switch (in.type) {
    case SDL_MOUSEMOTION:
        out.kind = EventKind::Motion;
        screenPoint(in.motion.windowID, in.motion.x, in.motion.y, out);
        out.modifiers = system_->modifiers();
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (in.button.button == SDL_BUTTON_LEFT)
            out.button = ButtonLeft;
        else if (in.button.button == SDL_BUTTON_MIDDLE)
            out.button = ButtonMiddle;
        else if (in.button.button == SDL_BUTTON_RIGHT)
            out.button = ButtonRight;
        else
            return false;
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        screenPoint(in.button.windowID, in.button.x, in.button.y, out);
        out.modifiers = system_->modifiers();
        return true;
    case SDL_MOUSEWHEEL:
        if (in.wheel.y == 0) return false;
        out.kind = EventKind::Wheel;
        out.window = idOfSdlWindow(in.wheel.windowID);
        out.wheel = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y;
        out.x = pointerX_;
        out.y = pointerY_;
        out.modifiers = system_->modifiers();
        return true;
    case SDL_WINDOWEVENT: {
        out.window = idOfSdlWindow(in.window.windowID);
        Native* native = find(out.window);
        if (!native) return false;
        switch (in.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = EventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // SDL lets go of the grab when the focus moves, as it does when
            // another program opens a window: the screen's owner takes both back.
            if (grabbing_ == out.window) {
                SDL_SetWindowInputFocus(native->window);
                takeGrab(out.window, *native);
            }
            out.kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = EventKind::CloseRequest;
            return true;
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
        default:
            return false;
        }
    }
    case SDL_SYSWMEVENT:
        system_->takeNativeEvent(in.syswm.msg, rootPointer_);
        answerCoverEvent(in.syswm.msg);
        return false;
    default:
        return false;
    }
}

bool SdlBackend::takeQueued(BackendEvent& event) {
    SDL_Event in;
    while (SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        if (translate(in, event)) return true;
    return false;
}

// Has the window system read the keys from the first window on, and tells
// it our windows again whenever they change.
void SdlBackend::watchKeys() {
    if (windows_.empty()) return;
    if (system_->readsKeys() && watchedUpTo_ == nextId_ && watchedCount_ == windows_.size()) return;
    std::map<NativeId, SDL_Window*> ours;
    for (auto& [id, native] : windows_) ours[id] = native.window;
    if (!system_->readKeys(ours)) return;
    watchedUpTo_ = nextId_;
    watchedCount_ = windows_.size();
}

// Input the window system read itself: keys, and under a guard all of it.
bool SdlBackend::takeSystemInput(BackendEvent& event) {
    if (!system_->nextInput(event)) return false;
    if (event.window == 0) event.window = grabbing_;
    if (event.kind == EventKind::Motion || event.kind == EventKind::ButtonDown ||
        event.kind == EventKind::ButtonUp) {
        pointerX_ = event.x;
        pointerY_ = event.y;
    }
    return true;
}

// What SDL has read comes first, then the input read meanwhile.
bool SdlBackend::takeReady(BackendEvent& event) {
    return takeQueued(event) || takeSystemInput(event);
}

bool SdlBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    audio_.idle();
    replaceLostCovers();
    SDL_Window* any = windows_.empty() ? nullptr : windows_.begin()->second.window;
    watchKeys();
    if (takeReady(event)) return true;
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
        if (any && system_->readsKeys()) {
            // SDL is pumped only when the server has sent something: the show
            // asks for input several times a tick, and an empty pump costs a
            // dozen system calls.
            if (!system_->waitForEvents(wait)) return false;
            if (takeSystemInput(event)) return true;
            if (system_->eventsForSdl()) {
                SDL_PumpEvents();
                if (takeReady(event)) return true;
            }
        } else {
            SDL_Event in;
            const int got = wait < 0 ? SDL_WaitEvent(&in) : SDL_WaitEventTimeout(&in, wait);
            if (got && translate(in, event)) return true;
            if (!got && wait < 0) return false;
        }
        if (wait == 0) return false;
    }
}

}  // namespace platform::sdl
