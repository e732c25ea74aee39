// Another program's window: maps an ordinary window of the given geometry and
// colour (x y width height 0xRRGGBB) and keeps painting it until it is killed.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: plain_window x y width height colour\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "plain_window: cannot open the display\n");
        return 1;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const unsigned long colour = std::strtoul(argv[5], nullptr, 0);
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width,
                                              height, 0, 0, colour);
    XSelectInput(display, window, ExposureMask);
    XMapRaised(display, window);
    XFlush(display);
    std::printf("mapped\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
