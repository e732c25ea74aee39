// Watching the screen from a connection of its own, for the test programs
// that attack the lock: screenshots of the root, taken every 10 ms, each
// checked for a colour that must not show (the desktop's). Times are counted
// from a start the caller gives, and are the earliest each event can have
// happened (the start of the screenshot), so that a watcher slowed down by
// the load never makes the lock look slower than it was.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace screenwatch {

inline long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Sleeps until `start` + `at` ms.
inline void SleepUntil(long start, long at) {
    const long wait = start + at - NowMs();
    if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
}

inline bool ShowsColour(XImage* image, unsigned long colour) {
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        for (int y = 0; y < image->height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x)
                if ((row[x] & 0xFFFFFF) == colour) return true;
        }
        return false;
    }
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == colour) return true;
    return false;
}

// The largest gap is the longest the screen went unseen: from the start of
// one screenshot to the end of the next (and from `start` to the first, from
// the last to the end).
struct ScreenWatch {
    int shots = 0, uncovered = 0;
    long largestGap = 0, firstUncovered = -1;
};

// Watches from `start` for `durationMs` for pixels of `colour` (0xRRGGBB).
inline ScreenWatch WatchScreen(Display* display, long start, long durationMs,
                               unsigned long colour) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes size;
    XGetWindowAttributes(display, root, &size);
    ScreenWatch watch;
    long lastStart = 0;  // the screen was last seen no earlier than this
    for (long next = 0; NowMs() - start < durationMs; next += 10) {
        const long begun = NowMs() - start;
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(size.width),
                                  static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
        if (image) {
            watch.largestGap = std::max(watch.largestGap, NowMs() - start - lastStart);
            lastStart = begun;
            ++watch.shots;
            if (ShowsColour(image, colour) && watch.uncovered++ == 0) watch.firstUncovered = begun;
            XDestroyImage(image);
        }
        SleepUntil(start, next + 10);
    }
    watch.largestGap = std::max(watch.largestGap, durationMs - lastStart);
    return watch;
}

}  // namespace screenwatch
