#include "platform/sdl/x11/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "platform/sdl/x11/cover_watch.h"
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

bool X11Session::waitForEvents(SDL_Window* window, int timeoutMs) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return true;
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    if (timeoutMs != 0) {
        // Requests still buffered may be what the answer waits on. Xlib reads
        // while it flushes, so its queue is asked again.
        XFlush(display);
        if (XEventsQueued(display, QueuedAlready) > 0) return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    const int ready = poll(&connection, 1, timeoutMs < 0 ? -1 : timeoutMs);
    return ready != 0;  // an error counts as readable: SDL's look then finds out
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

bool X11Session::isObscuredNotice(const SDL_SysWMmsg* message, SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
        !X11NativeOf(window, display, xwindow))
        return false;
    const XEvent& event = message->msg.x11.event;
    return event.type == VisibilityNotify && event.xvisibility.window == xwindow &&
           event.xvisibility.state != VisibilityUnobscured;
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
