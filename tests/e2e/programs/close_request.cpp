// Asks every window on the display that takes WM_DELETE_WINDOW to close, as
// a window manager asks a window it manages (or any client may), with the
// client message of the ICCCM. Prints "asked=N", the number of windows asked.
// The windows inside the Composite overlay (where a lock puts its own) are
// asked too: the root's list of children leaves the overlay out.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

#include <cstdio>

namespace {

bool TakesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
    bool takes = false;
    for (int i = 0; i < count; ++i) takes = takes || protocols[i] == deleteWindow;
    XFree(protocols);
    return takes;
}

int AskAll(Display* display, Window parent, Atom protocols, Atom deleteWindow) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    int asked = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (TakesDeleteWindow(display, children[i], deleteWindow)) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, children[i], False, NoEventMask, &event);
            ++asked;
        }
        asked += AskAll(display, children[i], protocols, deleteWindow);
    }
    if (children) XFree(children);
    return asked;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_request: no display\n");
        return 2;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int asked = 0;
    int event = 0, error = 0;
    const bool composite = XCompositeQueryExtension(display, &event, &error);
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        const Window root = RootWindow(display, screen);
        asked += AskAll(display, root, protocols, deleteWindow);
        if (!composite) continue;
        asked +=
            AskAll(display, XCompositeGetOverlayWindow(display, root), protocols, deleteWindow);
        XCompositeReleaseOverlayWindow(display, root);
    }
    XSync(display, False);
    std::printf("asked=%d\n", asked);
    XCloseDisplay(display);
    return 0;
}
