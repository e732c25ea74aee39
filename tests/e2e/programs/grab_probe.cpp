// A second X client that tries to take the keyboard and the pointer and says
// whether it could: "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed" while
// another client holds them. With "hold SECONDS" it keeps what it got for
// that long, standing in for another program that holds the input.
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/programs/grab_status.h"

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab_probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const int keyboard =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    std::printf("keyboard=%s pointer=%s\n", GrabName(keyboard), GrabName(pointer));
    std::fflush(stdout);
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        XSync(display, False);
        sleep(static_cast<unsigned>(std::atoi(argv[2])));
    }
    XCloseDisplay(display);
    return 0;
}
