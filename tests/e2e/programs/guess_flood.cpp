// A program guessing passwords: types GUESS and Return through XTEST, over
// and over as fast as the X server takes it, for SECONDS. Prints
// "guesses N flood_ms MS" when it is through.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guess_flood SECONDS GUESS\n");
        return 2;
    }
    const long long floodMs = std::atoll(argv[1]) * 1000;
    Display* display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "guess_flood: no display with XTEST\n");
        return 1;
    }
    std::vector<KeyCode> keys;
    for (const char* c = argv[2]; *c; ++c)
        keys.push_back(XKeysymToKeycode(display, static_cast<KeySym>(*c)));
    keys.push_back(XKeysymToKeycode(display, XK_Return));

    const long long start = NowMs();
    long guesses = 0;
    while (NowMs() - start < floodMs) {
        for (KeyCode code : keys) {
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
        }
        // Waits for the server to have taken them, not for the saver.
        XSync(display, False);
        ++guesses;
    }
    std::printf("guesses %ld flood_ms %lld\n", guesses, NowMs() - start);
    XCloseDisplay(display);
    return 0;
}
