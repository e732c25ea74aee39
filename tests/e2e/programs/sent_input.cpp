// Another client's made-up input, sent with XSendEvent (which marks each
// event as sent) to every window on the screen and to the window with the
// focus, as any client may:
//   sent_input keys KEYSYM...   a press and a release of each key, in turn
//   sent_input pointer          presses and releases of buttons 1 to 3, and
//                               motion across the screen
// Prints "windows=N events=M".
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void AddTree(Display* display, Window window, std::vector<Window>& all) {
    all.push_back(window);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) AddTree(display, children[i], all);
    if (children) XFree(children);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct Sender {
    Display* display;
    std::vector<Window> windows;
    int sent = 0;

    // To each window's own client, and to whoever selected it on the focus.
    void send(XEvent event, long mask) {
        for (Window window : windows) {
            event.xany.window = window;
            sent += XSendEvent(display, window, False, NoEventMask, &event) != 0;
        }
        event.xany.window = None;
        sent += XSendEvent(display, InputFocus, True, mask, &event) != 0;
        XSync(display, False);
    }

    XEvent base(int type, int x, int y) const {
        XEvent event{};
        event.type = type;
        XKeyEvent& e = event.xkey;  // key, button and motion events share this layout
        e.display = display;
        e.root = DefaultRootWindow(display);
        e.time = CurrentTime;
        e.x = e.x_root = x;
        e.y = e.y_root = y;
        e.same_screen = True;
        return event;
    }

    void key(KeySym keysym) {
        XEvent event = base(KeyPress, 100, 100);
        event.xkey.keycode = XKeysymToKeycode(display, keysym);
        send(event, KeyPressMask);
        event.type = KeyRelease;
        send(event, KeyReleaseMask);
    }

    void pointer() {
        for (int step = 0; step < 8; ++step) {
            XEvent motion = base(MotionNotify, 40 + 60 * step, 30 + 40 * step);
            motion.xmotion.same_screen = True;
            send(motion, PointerMotionMask);
        }
        for (unsigned button = 1; button <= 3; ++button) {
            XEvent press = base(ButtonPress, 200, 150);
            press.xbutton.button = button;
            send(press, ButtonPressMask);
            press.type = ButtonRelease;
            send(press, ButtonReleaseMask);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool keys = argc >= 3 && std::strcmp(argv[1], "keys") == 0;
    if (!keys && !(argc == 2 && std::strcmp(argv[1], "pointer") == 0)) {
        std::fprintf(stderr, "usage: sent_input keys KEYSYM... | sent_input pointer\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "sent_input: cannot open the display\n");
        return 1;
    }
    // A window may go while the events are on their way.
    XSetErrorHandler(IgnoreErrors);
    Sender sender{display, {}, 0};
    AddTree(display, DefaultRootWindow(display), sender.windows);
    if (keys) {
        for (int i = 2; i < argc; ++i) {
            const KeySym keysym = XStringToKeysym(argv[i]);
            if (keysym == NoSymbol) {
                std::fprintf(stderr, "sent_input: no key %s\n", argv[i]);
                return 2;
            }
            sender.key(keysym);
        }
    } else {
        sender.pointer();
    }
    std::printf("windows=%zu events=%d\n", sender.windows.size(), sender.sent);
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
