// Attacks a locked screen and watches what follows, as a second X client.
//   lock_watch paint RRGGBB
//       paints the root window (the desktop) a colour the show never uses.
//   lock_watch attack GUARDIAN SHOW HOW DURATION_MS RRGGBB
//       ends the show process SHOW (HOW: a signal number, "xkill" to have the
//       X server drop its connection, "hide-cover:SIGNAL" to unmap and move the
//       guardian's cover first and then send the signal, "destroy-cover:SIGNAL"
//       to destroy it first, "xkill-cover:SIGNAL" to have the X server drop
//       the guardian's connection first), then for DURATION_MS watches on two
//       connections of its own, so that neither waits for the other: one takes
//       a screenshot of the root every 10 ms, the other tries to grab the
//       keyboard every 5 ms and looks for the guardian's next show. Prints one line:
//       "shots=N largest_gap_ms=W uncovered=K first_uncovered_ms=T grabs_won=G
//        last_grab_won_ms=L next_show_ms=S next_show_seen_ms=E" (-1 where nothing happened).
//       Times are counted from the attack. Those the tests hold limits to are
//       the earliest their event can have happened (the start of the screenshot
//       or grab request, the last look that did not find the next show yet), so
//       that a watcher slowed down by the load never makes the lock look slower
//       than it was; next_show_seen_ms is when the next show was found. The
//       largest gap is the longest the screen went unseen: from the start of
//       one screenshot to the end of the next (and from the attack to the
//       first, from the last to the end).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/programs/screen_watch.h"
#include "tests/e2e/programs/top_windows.h"

namespace {

using screenwatch::NowMs;
using screenwatch::SleepUntil;

unsigned long Colour(const char* hex) { return std::strtoul(hex, nullptr, 16); }

// The first child of `parent` other than `old`, or 0.
long ChildOtherThan(long parent, long old) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                     "/children");
    long pid = 0;
    while (in >> pid)
        if (pid != old) return pid;
    return 0;
}

// The top-level window whose _NET_WM_PID is `pid`.
Window WindowOf(Display* display, long pid) {
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", True);
    if (wmPid == None) return 0;
    for (Window window : topwindows::TopLevelWindows(display)) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(display, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1 &&
            *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
        if (data) XFree(data);
        if (found) return window;
    }
    return 0;
}

enum class CoverAttack { Hide, Destroy, KillClient };

// Does that to every window named "quorin guardian".
void AttackCovers(Display* display, CoverAttack attack) {
    for (Window window : topwindows::TopLevelWindows(display)) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name &&
            std::strcmp(name, "quorin guardian") == 0) {
            switch (attack) {
            case CoverAttack::Hide:
                XUnmapWindow(display, window);
                XMoveResizeWindow(display, window, 300, 200, 10, 10);
                break;
            case CoverAttack::Destroy:
                XDestroyWindow(display, window);
                break;
            case CoverAttack::KillClient:
                XKillClient(display, window);
                break;
            }
        }
        if (name) XFree(name);
    }
    XSync(display, False);
}

int Paint(Display* display, const char* hex) {
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, Colour(hex));
    XClearWindow(display, root);
    XSync(display, False);
    return 0;
}

struct InputWatch {
    int grabsWon = 0;
    long lastGrabWon = -1, nextShow = -1, nextShowSeen = -1;
};

InputWatch WatchInput(Display* display, long start, long durationMs, long guardian, long show) {
    const Window root = DefaultRootWindow(display);
    InputWatch watch;
    long notYet = 0;  // the next show was not there yet at this time
    for (long next = 0; NowMs() - start < durationMs; next += 5) {
        const long asked = NowMs() - start;
        if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
            GrabSuccess) {
            XUngrabKeyboard(display, CurrentTime);
            XSync(display, False);
            ++watch.grabsWon;
            watch.lastGrabWon = asked;
        }
        if (watch.nextShow < 0) {
            const long looked = NowMs() - start;
            if (ChildOtherThan(guardian, show) != 0) {
                watch.nextShow = notYet;
                watch.nextShowSeen = NowMs() - start;
            } else {
                notYet = looked;
            }
        }
        SleepUntil(start, next + 5);
    }
    return watch;
}

int Attack(Display* display, long guardian, long show, const char* how, long durationMs,
           const char* hex) {
    const unsigned long desktop = Colour(hex);
    // Opened before the attack, so that watching starts at once.
    Display* screens = XOpenDisplay(nullptr);
    if (!screens) {
        std::fprintf(stderr, "lock_watch: cannot open a second connection\n");
        return 1;
    }
    if (std::strcmp(how, "xkill") == 0) {
        const Window target = WindowOf(display, show);
        if (!target) {
            std::printf("no window of %ld\n", show);
            return 1;
        }
        XKillClient(display, target);
        XSync(display, False);
    } else {
        const struct {
            const char* prefix;
            CoverAttack attack;
        } coverAttacks[] = {{"hide-cover:", CoverAttack::Hide},
                            {"destroy-cover:", CoverAttack::Destroy},
                            {"xkill-cover:", CoverAttack::KillClient}};
        for (const auto& c : coverAttacks) {
            if (std::strncmp(how, c.prefix, std::strlen(c.prefix)) != 0) continue;
            AttackCovers(display, c.attack);
            how += std::strlen(c.prefix);
            // The guardian answers before the show is gone.
            usleep(50000);
        }
        if (kill(static_cast<pid_t>(show), std::atoi(how)) != 0) {
            std::perror("kill");
            return 1;
        }
    }
    const long start = NowMs();
    screenwatch::ScreenWatch seen;
    std::thread screenWatcher(
        [&] { seen = screenwatch::WatchScreen(screens, start, durationMs, desktop); });
    const InputWatch input = WatchInput(display, start, durationMs, guardian, show);
    screenWatcher.join();
    XCloseDisplay(screens);
    std::printf(
        "shots=%d largest_gap_ms=%ld uncovered=%d first_uncovered_ms=%ld grabs_won=%d "
        "last_grab_won_ms=%ld next_show_ms=%ld next_show_seen_ms=%ld\n",
        seen.shots, seen.largestGap, seen.uncovered, seen.firstUncovered, input.grabsWon,
        input.lastGrabWon, input.nextShow, input.nextShowSeen);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "lock_watch: cannot open the display\n");
        return 1;
    }
    int result = 2;
    if (argc == 3 && std::strcmp(argv[1], "paint") == 0)
        result = Paint(display, argv[2]);
    else if (argc == 7 && std::strcmp(argv[1], "attack") == 0)
        result = Attack(display, std::atol(argv[2]), std::atol(argv[3]), argv[4],
                        std::atol(argv[5]), argv[6]);
    else
        std::fprintf(stderr,
                     "usage: lock_watch paint RRGGBB | attack GUARDIAN SHOW HOW MS RRGGBB\n");
    std::fflush(stdout);
    XCloseDisplay(display);
    return result;
}
