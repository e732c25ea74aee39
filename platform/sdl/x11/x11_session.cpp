#include "platform/sdl/x11/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/Xrandr.h>

#include "platform/x11_lock/cover_watch.h"
#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

namespace {

// Pointer events that another client made up with XSendEvent (which sets
// send_event) are nobody's hand: they must not end a show, open its prompt
// or click in a dialog. They are dropped as Xlib reads them, so that SDL
// never sees them either: a made-up press that SDL took for real would make
// it ignore the next real press of that button. Keys are dropped the same
// way by the keyboard (x11_keyboard.cpp).
constexpr int kPointerEventTypes[] = {ButtonPress, ButtonRelease, MotionNotify, EnterNotify,
                                      LeaveNotify};
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlibPointerEvent[128] = {};  // by event type, without the sent bit
Display* droppingSentPointerEvents = nullptr;

Bool DropSentPointerEvent(Display* display, XEvent* event, xEvent* wire) {
    const WireToEvent xlib = xlibPointerEvent[wire->u.u.type & 0x7F];
    if (!xlib || !xlib(display, event, wire)) return False;
    return event->xany.send_event ? False : True;
}

Bool IsSentPointerEvent(Display*, XEvent* event, XPointer) {
    if (!event->xany.send_event) return False;
    for (int type : kPointerEventTypes)
        if (event->type == type) return True;
    return False;
}

// SDL's connection, the first time it is seen: every SDL window passes here
// right after SDL made it, before SDL has handed on any event about it.
// What Xlib had read before is searched once.
void DropSentPointerEvents(Display* display) {
    if (display == droppingSentPointerEvents) return;
    droppingSentPointerEvents = display;
    for (int type : kPointerEventTypes)
        xlibPointerEvent[type] = XESetWireToEvent(display, type, DropSentPointerEvent);
    XEvent dropped;
    while (XCheckIfEvent(display, &dropped, IsSentPointerEvent, nullptr)) {}
}

}  // namespace

bool X11NativeOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    DropSentPointerEvents(display);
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

std::vector<MonitorArea> X11Session::monitors() {
    auto* display = static_cast<Display*>(display_);
    std::vector<MonitorArea> found;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5))
        return found;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors) return found;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width <= 0 || m.height <= 0) continue;
        found.push_back(MonitorArea{IntRect{m.x, m.y, m.width, m.height}, m.primary != 0});
    }
    XRRFreeMonitors(monitors);
    return found;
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
    // No keymap notices: one follows every focus change, a grab's too, and SDL
    // answers each with four round trips to learn a key state the show never
    // reads (its keys are read off the connection by the window system).
    XSelectInput(display, xwindow,
                 (attributes.your_event_mask | VisibilityChangeMask) & ~KeymapStateMask);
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
