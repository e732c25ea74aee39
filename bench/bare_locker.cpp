// The least a screen locker can do on X: one black override-redirect window
// over the root and both grabs, until it is killed. bench/lock_time.sh times
// its lock beside quorin's, the floor this machine and server set.
#include <X11/Xlib.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window cover =
        XCreateWindow(display, root, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                      static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    // Asked again until granted: another client may hold either for a moment.
    while (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
           GrabSuccess) {}
    while (XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                        None, CurrentTime) != GrabSuccess) {}
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
