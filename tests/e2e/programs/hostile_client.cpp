// Another X client that attacks the window on top of the screen the way any
// client may, and says how soon the window was back, how the screen looked
// and whether it could take the input 100 ms after each attack.
//
//   hostile_client paint RRGGBB        paints the root windows of all screens
//   hostile_client check RRGGBB        counts root-coloured pixels of each screen, tries the grab:
//       "screen N size=WxH desktop_pixels=N" a screen, then "keyboard=... pointer=..."
//   hostile_client hold-keyboard SECONDS
//       holds the keyboard (only) that long, then lets go and says how soon
//       another client held both keyboard and pointer: "taken_after_ms=N".
//   hostile_client attack KIND ROUNDS RRGGBB
//       KIND is unmap, move, resize, reparent, lower or destroy. Prints a line a round and
//       a summary: "worst_back_ms=N uncovered_rounds=N grabbed_rounds=N lost_rounds=N
//       worst_seen_back_ms=N". A window is back between the last look that found it
//       not back and the first that found it back: back_ms is the first of the two,
//       which a client slowed down by the load cannot make later, seen_back_ms the second.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/programs/grab_status.h"

namespace {

constexpr int kCheckAfterMs = 100;
constexpr int kGiveUpMs = 2000;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

long long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

unsigned long PixelOf(Display* display, int screen, const char* rrggbb) {
    XColor colour{};
    const unsigned long rgb = std::strtoul(rrggbb, nullptr, 16);
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    XAllocColor(display, DefaultColormap(display, screen), &colour);
    return colour.pixel;
}

// Pixels of the screen that show the root window's colour: the desktop.
int DesktopPixels(Display* display, int screen, unsigned long desktop) {
    const Window root = RootWindow(display, screen);
    XWindowAttributes a;
    XGetWindowAttributes(display, root, &a);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) count += XGetPixel(image, x, y) == desktop;
    XDestroyImage(image);
    return count;
}

// Tries to take keyboard and pointer, and lets go at once of what it got;
// true when it got either.
bool TryGrab(Display* display, std::string& said) {
    const Window root = DefaultRootWindow(display);
    const int keyboard =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    said = std::string("keyboard=") + GrabName(keyboard) + " pointer=" + GrabName(pointer);
    return keyboard == GrabSuccess || pointer == GrabSuccess;
}

long PidOf(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

struct Top {
    Window window = 0;
    bool coversAll = false;
};

// The topmost viewable child of the root, and whether it lies over all of the screen.
Top TopWindow(Display* display) {
    const Window root = DefaultRootWindow(display);
    Window rootBack, parent, *children = nullptr;
    unsigned count = 0;
    Top top;
    if (!XQueryTree(display, root, &rootBack, &parent, &children, &count)) return top;
    for (unsigned i = count; i-- > 0;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        top.window = children[i];
        top.coversAll = a.x <= 0 && a.y <= 0 &&
                        a.x + a.width >= DisplayWidth(display, DefaultScreen(display)) &&
                        a.y + a.height >= DisplayHeight(display, DefaultScreen(display));
        break;
    }
    if (children) XFree(children);
    return top;
}

void Attack(Display* display, const std::string& kind, Window target, int round,
            std::vector<Window>& parents) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    if (kind == "unmap") {
        XUnmapWindow(display, target);
    } else if (kind == "move") {
        XMoveWindow(display, target, width / 2, height / 2);
    } else if (kind == "resize") {
        XResizeWindow(display, target, 200, 200);
    } else if (kind == "reparent") {
        // Into a small window on show, or into one that is not mapped at all.
        XSetWindowAttributes a{};
        a.override_redirect = True;
        const Window parent =
            XCreateWindow(display, DefaultRootWindow(display), 50, 50, 300, 200, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        if (round % 2 == 0) XMapRaised(display, parent);
        XReparentWindow(display, target, parent, 10, 10);
        parents.push_back(parent);
    } else if (kind == "lower") {
        // Below a window of ours that is already on show.
        if (parents.empty()) {
            XSetWindowAttributes a{};
            a.override_redirect = True;
            a.background_pixel = WhitePixel(display, DefaultScreen(display));
            parents.push_back(XCreateWindow(display, DefaultRootWindow(display), 50, 50, 300, 200,
                                            0, CopyFromParent, InputOutput, CopyFromParent,
                                            CWOverrideRedirect | CWBackPixel, &a));
            XMapWindow(display, parents.back());
        }
        XLowerWindow(display, target);
    } else if (kind == "destroy") {
        XDestroyWindow(display, target);
    }
    XSync(display, False);
}

int RunAttack(Display* display, const std::string& kind, int rounds, const char* colour) {
    const unsigned long desktop = PixelOf(display, DefaultScreen(display), colour);
    Top top = TopWindow(display);
    if (!top.window || !top.coversAll) {
        std::printf("no window covers the screen\n");
        return 1;
    }
    const long pid = PidOf(display, top.window);
    std::vector<Window> parents;
    long long worst = 0, worstSeen = 0;
    int uncovered = 0, grabbed = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        const Window target = top.window;
        Attack(display, kind, target, round, parents);
        const long long attacked = NowMs();
        long long back = -1, seenBack = -1, notYet = 0;
        // Back means: on top, over all of the screen, and the show's own
        // window (or, once destroyed, a new one of the same process).
        while (NowMs() - attacked < kGiveUpMs) {
            const long long looked = NowMs() - attacked;
            top = TopWindow(display);
            const bool same = kind == "destroy"
                                  ? top.window != target && PidOf(display, top.window) == pid
                                  : top.window == target;
            if (same && top.coversAll) {
                back = notYet;
                seenBack = NowMs() - attacked;
                break;
            }
            notYet = looked;
            usleep(1000);
        }
        const long long wait = attacked + kCheckAfterMs - NowMs();
        if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
        const int pixels = DesktopPixels(display, DefaultScreen(display), desktop);
        std::string said;
        const bool got = TryGrab(display, said);
        std::printf("round %d back_ms=%lld seen_back_ms=%lld desktop_pixels=%d %s\n", round, back,
                    seenBack, pixels, said.c_str());
        std::fflush(stdout);
        if (back < 0) ++lost;
        worst = std::max(worst, back < 0 ? kGiveUpMs : back);
        worstSeen = std::max(worstSeen, seenBack < 0 ? kGiveUpMs : seenBack);
        uncovered += pixels != 0;
        grabbed += got;
        if (back < 0) top = TopWindow(display);
        usleep(50 * 1000);
    }
    for (Window parent : parents) XDestroyWindow(display, parent);
    XSync(display, False);
    std::printf(
        "worst_back_ms=%lld uncovered_rounds=%d grabbed_rounds=%d lost_rounds=%d "
        "worst_seen_back_ms=%lld\n",
        worst, uncovered, grabbed, lost, worstSeen);
    return 0;
}

int HoldKeyboard(Display* display, int seconds) {
    const Window root = DefaultRootWindow(display);
    const int status =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    std::printf("hold keyboard=%s\n", GrabName(status));
    std::fflush(stdout);
    if (status != GrabSuccess) return 1;
    XSync(display, False);
    sleep(static_cast<unsigned>(seconds));
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    const long long released = NowMs();
    std::printf("released\n");
    std::fflush(stdout);
    std::string said;
    // The time of the last try that still got a grab: the earliest both can
    // have been taken, which a client slowed down by the load cannot make later.
    long long notYet = 0;
    while (NowMs() - released < kGiveUpMs) {
        const long long asked = NowMs() - released;
        if (!TryGrab(display, said) && said == "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed") {
            std::printf("taken_after_ms=%lld\n", notYet);
            return 0;
        }
        notYet = asked;
        usleep(20 * 1000);
    }
    std::printf("taken_after_ms=never %s\n", said.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display || argc < 3) {
        std::fprintf(stderr, "hostile_client: no display, or no command\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const std::string command = argv[1];
    int result = 0;
    if (command == "paint") {
        for (int screen = 0; screen < ScreenCount(display); ++screen) {
            XSetWindowBackground(display, RootWindow(display, screen),
                                 PixelOf(display, screen, argv[2]));
            XClearWindow(display, RootWindow(display, screen));
        }
        XSync(display, False);
    } else if (command == "check") {
        for (int screen = 0; screen < ScreenCount(display); ++screen) {
            XWindowAttributes root;
            XGetWindowAttributes(display, RootWindow(display, screen), &root);
            std::printf("screen %d size=%dx%d desktop_pixels=%d\n", screen, root.width, root.height,
                        DesktopPixels(display, screen, PixelOf(display, screen, argv[2])));
        }
        std::string said;
        TryGrab(display, said);
        std::printf("%s\n", said.c_str());
    } else if (command == "hold-keyboard") {
        result = HoldKeyboard(display, std::atoi(argv[2]));
    } else if (command == "attack" && argc == 5) {
        result = RunAttack(display, argv[2], std::atoi(argv[3]), argv[4]);
    } else {
        std::fprintf(stderr, "hostile_client: unknown command\n");
        result = 2;
    }
    XCloseDisplay(display);
    return result;
}
