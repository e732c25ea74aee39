#include "platform/sdl/x11/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/x11_lock/cover_watch.h"
#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

bool X11NativeOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

const XEvent* X11EventOf(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return nullptr;
    return &message->msg.x11.event;
}

namespace {

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent
XErrorHandler previousErrorHandler = nullptr;

int DropHarmlessErrors(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == kSendEventRequest) return 0;
    if (IsCoverError(*error)) return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

}  // namespace

X11Session::X11Session() { display_ = XOpenDisplay(nullptr); }

void X11Session::dropHarmlessErrors() {
    if (previousErrorHandler) return;
    previousErrorHandler = XSetErrorHandler(DropHarmlessErrors);
}

X11Session::~X11Session() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11Session::pointer(int& x, int& y) {
    auto* display = static_cast<Display*>(display_);
    if (!display) return false;
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned mask;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX,
                       &winY, &mask))
        return false;
    x = rootX;
    y = rootY;
    return true;
}

bool X11Session::screenSize(int& width, int& height) {
    auto* display = static_cast<Display*>(display_);
    return display && RootSize(display, DefaultScreen(display), width, height);
}

X11Session::Grab X11Session::grab(SDL_Window* window, bool waitForMap) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return Grab::NotViewable;
    const Uint32 deadline = SDL_GetTicks() + 1000;
    for (;;) {
        XSync(display, False);
        const int keyboard =
            XGrabKeyboard(display, xwindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        const int pointer = XGrabPointer(display, xwindow, True, kPointerEvents, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
        if (keyboard == GrabSuccess && pointer == GrabSuccess) return Grab::Held;
        if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
        if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
        XFlush(display);
        const bool mapping = keyboard == GrabNotViewable || pointer == GrabNotViewable;
        if (!mapping) return Grab::HeldByOther;
        if (!waitForMap || SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) return Grab::NotViewable;
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

void X11Session::watchVisibility(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
    XSelectInput(display, xwindow, attributes.your_event_mask | VisibilityChangeMask);
    XFlush(display);
}

void X11Session::ungrab(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return;
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

}  // namespace platform::sdl
