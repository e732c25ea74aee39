#include <SDL.h>

#include <algorithm>

#include <X11/Xlib.h>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/x11_native.h"

namespace platform::sdl {

void SdlBackend::screenPoint(Uint32 sdlWindow, int x, int y, BackendEvent& out) {
    int wx = 0, wy = 0;
    out.window = idOfSdlWindow(sdlWindow);
    if (Native* native = find(out.window)) {
        wx = native->bounds.x;
        wy = native->bounds.y;
    }
    out.x = wx + x;
    out.y = wy + y;
    pointerX_ = out.x;
    pointerY_ = out.y;
}

bool SdlBackend::translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    switch (in.type) {
    case SDL_MOUSEMOTION:
        out.kind = EventKind::Motion;
        screenPoint(in.motion.windowID, in.motion.x, in.motion.y, out);
        out.modifiers = keyboard_.modifiers();
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (in.button.button == SDL_BUTTON_LEFT) out.button = ButtonLeft;
        else if (in.button.button == SDL_BUTTON_MIDDLE) out.button = ButtonMiddle;
        else if (in.button.button == SDL_BUTTON_RIGHT) out.button = ButtonRight;
        else return false;
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        screenPoint(in.button.windowID, in.button.x, in.button.y, out);
        out.modifiers = keyboard_.modifiers();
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
                if (!X11Session::grab(native->window)) grabbing_ = 0;
            }
            out.kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CloseRequest; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            attachSurface(*native);
            out.kind = EventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            // The buffer still holds every pixel: show them all again at once.
            presentAll(*native);
            out.kind = EventKind::Exposed;
            return true;
        default: return false;
        }
    }
    case SDL_SYSWMEVENT:
        // A client that maps a window later lands above the saver: push it back
        // down, unless the window is one of ours.
        for (auto& [id, native] : windows_) {
            if (native.coversScreen && windows_.size() == 1 &&
                X11Session::isObscuredNotice(in.syswm.msg, native.window))
                SDL_RaiseWindow(native.window);
        }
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

NativeId SdlBackend::idOfXWindow(unsigned long xwindow) {
    if (xwindow == lastXWindow_.first && find(lastXWindow_.second)) return lastXWindow_.second;
    for (auto& [id, native] : windows_) {
        Display* display;
        Window own;
        if (X11NativeOf(native.window, display, own) && own == xwindow) {
            lastXWindow_ = {xwindow, id};
            return id;
        }
    }
    return 0;
}

void SdlBackend::openKeyboard(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!keyboard_.isOpen() && X11NativeOf(window, display, xwindow)) keyboard_.open(display);
}

// SDL reads every event the connection holds once it is asked for any: the
// key events among them come here as it reads them, in their order, and never
// fill SDL's own queue, which drops what does not fit.
int SdlBackend::keysFromSdl(void* backend, SDL_Event* in) {
    if (in->type != SDL_SYSWMEVENT || !in->syswm.msg || in->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
    auto* self = static_cast<SdlBackend*>(backend);
    const XEvent& x = in->syswm.msg->msg.x11.event;
    if (x.type == MappingNotify) self->keyboard_.learnModifierBits();
    if (!X11Keyboard::isKeyEvent(x)) return 1;
    if (!self->keyboard_.isOpen()) self->keyboard_.open(x.xany.display);
    self->keyboard_.translate(x, self->idOfXWindow(x.xkey.window), self->keys_);
    return 0;
}

// Keys come straight off Xlib's queue while one is at its head: one event at
// a time, each in turn, whatever waits behind it. Anything else is SDL's.
bool SdlBackend::takeKey(BackendEvent& event) {
    while (keys_.empty()) {
        Display* display = keyboard_.display();
        if (!display || XEventsQueued(display, QueuedAlready) == 0) return false;
        XEvent next;
        XPeekEvent(display, &next);
        if (!X11Keyboard::isKeyEvent(next)) return false;
        XNextEvent(display, &next);
        keyboard_.translate(next, idOfXWindow(next.xkey.window), keys_);
    }
    event = keys_.front();
    keys_.pop_front();
    return true;
}

// What SDL has read comes first, then the keys it read with it, then what
// Xlib holds.
bool SdlBackend::takeReady(BackendEvent& event) { return takeQueued(event) || takeKey(event); }

bool SdlBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    audio_.idle();
    SDL_Window* any = windows_.empty() ? nullptr : windows_.begin()->second.window;
    if (any) openKeyboard(any);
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
        if (any && keyboard_.display()) {
            Display* display = keyboard_.display();
            // SDL pumps its connection only when the X server has sent something:
            // the show asks for input several times a tick, and an empty pump
            // costs a dozen system calls.
            if (XEventsQueued(display, QueuedAlready) == 0) {
                if (!X11Session::waitForEvents(any, wait)) return false;
                XEventsQueued(display, QueuedAfterReading);
            }
            if (takeKey(event)) return true;
            if (XEventsQueued(display, QueuedAlready) > 0) {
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
