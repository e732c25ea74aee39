/*
 * Tells XWayland from other X servers by two signs: an extension named XWAYLAND or, failing that,
 * a RandR output whose name begins so. The form without arguments opens a connection for the
 * question and closes it again; the other asks on the caller's connection and leaves it open.
 */
#include "platform/x11_lock/xwayland_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace platform::x11 {

bool HasXWaylandOutputs(Display* display) {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return false;
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
            // Only the first eight characters count, so "XWAYLAND0" and "XWAYLAND12" both match.
            found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
            XRRFreeOutputInfo(output);
        }
    }
    XRRFreeScreenResources(resources);
    return found;
}

bool ServerIsXWayland(Display* display) {
    int opcode = 0, firstEvent = 0, firstError = 0;
    return XQueryExtension(display, "XWAYLAND", &opcode, &firstEvent, &firstError) ||
           HasXWaylandOutputs(display);
}

bool ServerIsXWayland() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool xwayland = ServerIsXWayland(display);
    XCloseDisplay(display);
    return xwayland;
}

}  // namespace platform::x11
