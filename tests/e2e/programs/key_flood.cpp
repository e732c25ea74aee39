// An attacker's keyboard: injects COUNT key events (presses and releases of
// letter keys, or of the keys named by KEY_FLOOD_KEYS, keysym names split by
// spaces) through XTEST as fast as the X server takes them, then, with
// TEXT, presses Escape (away with the prompt the flood filled), Shift (a new
// prompt), types TEXT (small letters) and Return. Prints when the flood was
// through and when the server had the Return, in ms of the monotonic clock.
// With the PID of the saver, it then watches that process end and prints how
// long after the Return it ended, the events it took per second from the
// flood's start to its end, and its peak resident memory.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Press(Display* display, KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: key_flood COUNT [TEXT [PID]]\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_flood: no display with XTEST\n");
        return 1;
    }
    std::vector<KeyCode> codes;
    const char* names = std::getenv("KEY_FLOOD_KEYS");
    std::istringstream keys(names ? names : "q w e r t a s d f g y x c v b");
    for (std::string name; keys >> name;) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        if (code) codes.push_back(code);
    }
    if (codes.empty()) {
        std::fprintf(stderr, "key_flood: no key to press\n");
        return 2;
    }
    const long long start = NowMs();
    for (long i = 0; i < count; ++i) {
        XTestFakeKeyEvent(display, codes[static_cast<size_t>(i / 2) % codes.size()], i % 2 == 0,
                          CurrentTime);
        if (i % 4096 == 0) XFlush(display);
    }
    XSync(display, False);
    const long long flooded = NowMs();
    std::printf("flooded %ld events in %lld ms at %lld\n", count, flooded - start, flooded);
    std::fflush(stdout);
    if (argc >= 3) {
        Press(display, XK_Escape);
        Press(display, XK_Shift_L);
        for (const char* c = argv[2]; *c; ++c) Press(display, static_cast<KeySym>(*c));
        Press(display, XK_Return);
        XSync(display, False);
        const long long enter = NowMs();
        std::printf("enter at %lld\n", enter);
        std::fflush(stdout);
        if (argc == 4) {
            // The high-water mark only grows: its last reading before the end is the peak.
            const std::string status = std::string("/proc/") + argv[3] + "/status";
            long peakKb = 0;
            for (bool running = true; running;) {
                std::ifstream in(status);
                running = static_cast<bool>(in);
                for (std::string line; running && std::getline(in, line);) {
                    if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
                    if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos)
                        running = false;
                }
                timespec pause{0, 1000000};
                nanosleep(&pause, nullptr);
            }
            const long long ended = NowMs();
            std::printf("saver ended %lld ms after the enter; %.0f events/s; peak RSS %ld kB\n",
                        ended - enter, count * 1000.0 / static_cast<double>(ended - start), peakKb);
        }
    }
    XCloseDisplay(display);
    return 0;
}
