// Stands in for XScreenSaver's settings program: makes a plain window of the
// size asked for, in a colour of its own, prints its id and keeps it up
// until killed.
//   e2eprog_hack_parent WIDTH HEIGHT
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const unsigned width = static_cast<unsigned>(std::atoi(argv[1]));
    const unsigned height = static_cast<unsigned>(std::atoi(argv[2]));
    constexpr unsigned long kParentColour = 0x336699;
    // Override-redirect: no window manager is asked, so it stays where it is put.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kParentColour;
    Window window = XCreateWindow(display, DefaultRootWindow(display), 100, 100, width, height, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            std::printf("window %lu\n", window);
            std::fflush(stdout);
        }
    }
}
