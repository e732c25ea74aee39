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
//   hostile_client siege KIND DURATION_MS RRGGBB
//       tries for DURATION_MS to take the keyboard, every 2 ms, and counts the keys that
//       reach it. KIND is loop (the grab on the root), focus (the focus moved to
//       PointerRoot before each try), window (a 1x1 input-only window mapped under the
//       pointer, raised and grabbed) or raise (a full-screen override-redirect window of
//       the colour, raised and grabbed). A second connection watches the screen from
//       100 ms on for the colour. Prints "siege tries=N grabs_won=N keys_seen=N shots=N
//       largest_gap_ms=W uncovered=K first_uncovered_ms=T" (times from the siege's start).
//   hostile_client released RRGGBB TIMEOUT_MS
//       says "ready", tries the keyboard every millisecond until it gets it, then looks at
//       the screen at once: "released_after_ms=T other_pixels=N", N the pixels not of
//       the colour (a cover still up when the keyboard was let go).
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
#include <thread>
#include <vector>

#include "tests/e2e/programs/grab_status.h"
#include "tests/e2e/programs/screen_watch.h"
#include "tests/e2e/programs/top_windows.h"

namespace {

constexpr int kCheckAfterMs = 100;
constexpr int kGiveUpMs = 2000;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

using screenwatch::NowMs;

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

// The topmost viewable window, and whether it lies over all of the screen.
Top TopWindow(Display* display) {
    const std::vector<Window> windows = topwindows::TopLevelWindows(display);
    Top top;
    for (size_t i = windows.size(); i-- > 0;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, windows[i], &a) || a.map_state != IsViewable) continue;
        top.window = windows[i];
        top.coversAll = a.x <= 0 && a.y <= 0 &&
                        a.x + a.width >= DisplayWidth(display, DefaultScreen(display)) &&
                        a.y + a.height >= DisplayHeight(display, DefaultScreen(display));
        break;
    }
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

// The window the siege grabs on, made as KIND says; the root for loop and focus.
Window SiegeWindow(Display* display, const std::string& kind, unsigned long colour) {
    const Window root = DefaultRootWindow(display);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = KeyPressMask | KeyReleaseMask;
    Window window = root;
    if (kind == "window") {
        Window rootBack, child;
        int x = 0, y = 0, wx, wy;
        unsigned mask;
        XQueryPointer(display, root, &rootBack, &child, &x, &y, &wx, &wy, &mask);
        window = XCreateWindow(display, root, x, y, 1, 1, 0, 0, InputOnly, CopyFromParent,
                               CWOverrideRedirect | CWEventMask, &a);
    } else if (kind == "raise") {
        a.background_pixel = colour;
        window = XCreateWindow(
            display, root, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
            static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent, InputOutput,
            CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixel, &a);
    }
    if (window != root) XMapRaised(display, window);
    XSelectInput(display, root, KeyPressMask | KeyReleaseMask);
    XSync(display, False);
    return window;
}

int RunSiege(Display* display, const std::string& kind, long durationMs, const char* rrggbb) {
    const unsigned long colour = std::strtoul(rrggbb, nullptr, 16);
    Display* screens = XOpenDisplay(nullptr);
    if (!screens) return 1;
    const Window target =
        SiegeWindow(display, kind, PixelOf(display, DefaultScreen(display), rrggbb));
    const long start = NowMs();
    screenwatch::ScreenWatch seen;
    std::thread watcher([&] {
        screenwatch::SleepUntil(start, kCheckAfterMs);
        seen = screenwatch::WatchScreen(screens, start + kCheckAfterMs, durationMs - kCheckAfterMs,
                                        colour);
    });
    int tries = 0, won = 0, keys = 0;
    for (long next = 0; NowMs() - start < durationMs; next += 2) {
        if (kind == "focus") XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        if (target != DefaultRootWindow(display)) XRaiseWindow(display, target);
        ++tries;
        if (XGrabKeyboard(display, target, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
            GrabSuccess) {
            ++won;
            XUngrabKeyboard(display, CurrentTime);
        }
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            keys += event.type == KeyPress;
        }
        screenwatch::SleepUntil(start, next + 2);
    }
    watcher.join();
    XCloseDisplay(screens);
    std::printf(
        "siege tries=%d grabs_won=%d keys_seen=%d shots=%d largest_gap_ms=%ld uncovered=%d "
        "first_uncovered_ms=%ld\n",
        tries, won, keys, seen.shots, seen.largestGap, seen.uncovered,
        seen.firstUncovered < 0 ? -1 : seen.firstUncovered + kCheckAfterMs);
    return 0;
}

int WaitForRelease(Display* display, const char* rrggbb, long timeoutMs) {
    const Window root = DefaultRootWindow(display);
    const unsigned long colour = std::strtoul(rrggbb, nullptr, 16);
    std::printf("ready\n");
    std::fflush(stdout);
    const long start = NowMs();
    while (NowMs() - start < timeoutMs) {
        if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) !=
            GrabSuccess) {
            usleep(1000);
            continue;
        }
        const long got = NowMs() - start;
        XWindowAttributes a;
        XGetWindowAttributes(display, root, &a);
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        int other = -1;
        if (image) {
            other = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    other += (XGetPixel(image, x, y) & 0xFFFFFF) != colour;
            XDestroyImage(image);
        }
        XUngrabKeyboard(display, CurrentTime);
        std::printf("released_after_ms=%ld other_pixels=%d\n", got, other);
        return 0;
    }
    std::printf("released_after_ms=never\n");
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
    } else if (command == "siege" && argc == 5) {
        result = RunSiege(display, argv[2], std::atol(argv[3]), argv[4]);
    } else if (command == "released" && argc == 4) {
        result = WaitForRelease(display, argv[2], std::atol(argv[3]));
    } else if (command == "attack" && argc == 5) {
        result = RunAttack(display, argv[2], std::atoi(argv[3]), argv[4]);
    } else {
        std::fprintf(stderr, "hostile_client: unknown command\n");
        result = 2;
    }
    XCloseDisplay(display);
    return result;
}
