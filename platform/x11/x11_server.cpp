/*
 * Asks the X server for the pointer and the monitors, takes and frees the input grabs, and hooks
 * two filters into Xlib. A grab covers keyboard and pointer together or neither. The filters keep
 * what they replaced in file-wide variables, shared by all connections: an event is first
 * converted by Xlib and then judged, an error is judged first and then passed on.
 */
#include "platform/x11/x11_server.h"

#include <X11/Xlibint.h>
#include <X11/extensions/Xrandr.h>
#include <time.h>

#include "platform/boot_clock.h"
#include "platform/x11_lock/cover_watch.h"

namespace platform::x11 {

namespace {

// Pointer events that another client made up (XSendEvent sets send_event)
// are nobody's hand: they must not end a show, open its prompt or click in
// a dialog.
constexpr int kPointerEventTypes[] = {ButtonPress, ButtonRelease, MotionNotify, EnterNotify,
                                      LeaveNotify};
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlibPointerEvent[128] = {};  // by event type, without the sent bit

// Xlib queues the event only on True. A sent event has 0x80 set in its wire type, so a sent
// ButtonPress comes as 0x84 and is masked to 4. Xlib's converter must run first, as it fills in
// send_event.
Bool DropSentPointerEvent(Display* display, XEvent* event, xEvent* wire) {
    const WireToEvent xlib = xlibPointerEvent[wire->u.u.type & 0x7F];
    if (!xlib || !xlib(display, event, wire)) return False;
    return event->xany.send_event ? False : True;
}

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

XErrorHandler previousErrorHandler = nullptr;

int DropHarmlessError(Display* display, XErrorEvent* error) {
    if (IsCoverError(*error)) return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

void Sleep10Ms() {
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
}

}  // namespace

// False when the pointer is on another screen; x and y then keep their values.
bool QueryPointer(Display* display, int& x, int& y) {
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

std::vector<MonitorArea> RandrMonitors(Display* display) {
    std::vector<MonitorArea> found;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5: version 1.4 gives an empty list, 1.5 and 2.0 go on.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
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

Grab GrabInput(Display* display, Window window, bool waitForMap) {
    const uint32_t deadline = MillisecondsSinceBoot() + 1000;
    for (;;) {
        const int keyboard =
            XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        const int pointer = XGrabPointer(display, window, True, kPointerEvents, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
        if (keyboard == GrabSuccess && pointer == GrabSuccess) return Grab::Held;
        // Half a grab is given back, so that other clients are not shut out of one device while we
        // lack the other.
        if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
        if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
        XFlush(display);
        const bool mapping = keyboard == GrabNotViewable || pointer == GrabNotViewable;
        if (!mapping) return Grab::HeldByOther;
        // The signed difference holds when the 32-bit count wraps: from 4294967040 the deadline is
        // 744, and the first difference is -1000, not yet due.
        if (!waitForMap || static_cast<int32_t>(MillisecondsSinceBoot() - deadline) >= 0)
            return Grab::NotViewable;
        Sleep10Ms();
    }
}

void UngrabInput(Display* display) {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

// Once per connection: a second call would save our own converter as Xlib's, and it would call
// itself without end.
void DropSentPointerEvents(Display* display) {
    for (int type : kPointerEventTypes)
        xlibPointerEvent[type] = XESetWireToEvent(display, type, DropSentPointerEvent);
}

void DropHarmlessErrors() {
    // Hooking in twice would make the handler its own predecessor.
    if (previousErrorHandler) return;
    previousErrorHandler = XSetErrorHandler(DropHarmlessError);
}

}  // namespace platform::x11
