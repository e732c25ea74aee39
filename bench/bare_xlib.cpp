// What this machine charges for the show's own drawing: a run of the show as
// quorin-trace --presents printed it, replayed tick by tick every 50 ms
// straight against Xlib and one shared image: the same fills and bitmaps
// written into it, then the same rectangles put to the screen, one
// XShmPutImage each. What quorin uses beyond this is the cost of its own
// layers; what this uses is the cost of the machine (on a virtual machine
// each wake-up and each first touch of a memory page is dear).
// Usage: bare_xlib SECONDS TRACE. When the trace ends first, the last frame
// stays up until the time is over, as a show would.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/first_present.h"
#include "bench/show_trace.h"

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Canvas {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    bool put = false;  // since the last flush
    long long puts = 0;

    // The step's rectangle cut to the screen; false when nothing is left.
    bool clip(const TraceStep& s, int& x0, int& y0, int& x1, int& y1) const {
        x0 = std::max<int>(s.x, 0);
        y0 = std::max<int>(s.y, 0);
        x1 = std::min(s.x + s.width, width);
        y1 = std::min(s.y + s.height, height);
        return x0 < x1 && y0 < y1;
    }
    void fill(const TraceStep& s) {
        int x0, y0, x1, y1;
        if (!clip(s, x0, y0, x1, y1)) return;
        const uint32_t colour = s.white ? 0xFFFFFF : 0;
        for (int r = y0; r < y1; ++r)
            std::fill(pixels + r * pitch + x0, pixels + r * pitch + x1, colour);
    }
    // As SetDIBitsToDevice draws a whole packed bitmap: bottom-up rows, each
    // pixel in the colour its table gives.
    void blit(const TraceStep& s, const IndexedBitmap& b) {
        int x0, y0, x1, y1;
        if (!clip(s, x0, y0, x1, y1)) return;
        x1 = std::min(x1, s.x + b.width);
        y1 = std::min(y1, s.y + b.height);
        for (int r = y0; r < y1; ++r) {
            const int j = r - s.y;
            const uint8_t* source =
                b.rows.data() + static_cast<size_t>(b.topDown ? j : s.height - 1 - j) * b.stride;
            uint32_t* row = pixels + static_cast<size_t>(r) * pitch;
            if (b.bitCount == 8) {
                for (int c = x0; c < x1; ++c) row[c] = b.colours[source[c - s.x]];
            } else {
                for (int c = x0; c < x1; ++c) {
                    const int i = c - s.x;
                    const uint8_t two = source[i / 2];
                    row[c] = b.colours[(i & 1) ? (two & 0x0F) : (two >> 4)];
                }
            }
        }
    }
    void present(const TraceStep& s) {
        int x0, y0, x1, y1;
        if (!clip(s, x0, y0, x1, y1)) return;
        XShmPutImage(display, window, gc, image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
                     static_cast<unsigned>(y1 - y0), False);
        put = true;
        ++puts;
    }
};

bool Open(Canvas& s) {
    s.display = XOpenDisplay(nullptr);
    if (!s.display || !XShmQueryExtension(s.display)) return false;
    const int screen = DefaultScreen(s.display);
    s.width = DisplayWidth(s.display, screen);
    s.height = DisplayHeight(s.display, screen);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(s.display, screen);
    a.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask;
    s.window = XCreateWindow(s.display, RootWindow(s.display, screen), 0, 0, s.width, s.height, 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapRaised(s.display, s.window);
    s.image = XShmCreateImage(s.display, DefaultVisual(s.display, screen),
                              DefaultDepth(s.display, screen), ZPixmap, nullptr, &s.segment,
                              s.width, s.height);
    if (!s.image || s.image->bits_per_pixel != 32) return false;
    s.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * s.height,
                             IPC_CREAT | 0600);
    if (s.segment.shmid < 0) return false;
    s.segment.shmaddr = s.image->data = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    s.segment.readOnly = True;
    const bool attached = XShmAttach(s.display, &s.segment);
    XSync(s.display, False);
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (!attached) return false;
    s.gc = XCreateGC(s.display, s.window, 0, nullptr);
    s.pixels = reinterpret_cast<uint32_t*>(s.image->data);
    s.pitch = s.image->bytes_per_line / 4;
    return true;
}

// Waits until `until` as the show does: on the connection, for input, which
// is read only once the server has sent something.
void WaitUntil(Canvas& s, int64_t until) {
    for (;;) {
        XEvent e;
        while (XEventsQueued(s.display, QueuedAlready) > 0) XNextEvent(s.display, &e);
        const int64_t left = until - NowMs();
        if (left <= 0) return;
        pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left)) > 0)
            XEventsQueued(s.display, QueuedAfterReading);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_xlib SECONDS TRACE\n");
        return 2;
    }
    const int64_t end = NowMs() + std::atoll(argv[1]) * 1000;
    std::FILE* file = std::fopen(argv[2], "r");
    if (!file) {
        std::fprintf(stderr, "bare_xlib: cannot open %s\n", argv[2]);
        return 1;
    }
    Canvas s;
    if (!Open(s)) {
        std::fprintf(stderr, "bare_xlib: needs a local X server with MIT-SHM at 32 bits a pixel\n");
        return 1;
    }
    ShowTrace trace(file, QUORIN_BITMAP_FOLDER);
    std::vector<TraceStep> steps;
    std::string error;
    bool first = true;
    const auto readOn = [&](int ticks) {
        if (trace.read(ticks, steps, error)) return true;
        std::fprintf(stderr, "bare_xlib: %s: %s\n", argv[2], error.c_str());
        return false;
    };
    const auto flush = [&] {
        if (!s.put) return;
        XFlush(s.display);
        s.put = false;
        if (!first) return;
        first = false;
        ReportFirstPresent(start);
    };
    // Due an interval after the last was taken, as the show's timer is.
    int64_t next = NowMs();
    size_t at = 0;
    // The clock is read at the ticks only, as the show reads it.
    for (;;) {
        if (at == steps.size()) {
            // Only what the first frame needs is read before it.
            if (!trace.ended() && !readOn(1)) return 1;
            if (at < steps.size()) continue;
            flush();
            std::fprintf(stderr, "bare_xlib: trace replayed, %lld rectangles put\n", s.puts);
            WaitUntil(s, end);
            break;
        }
        const TraceStep& step = steps[at++];
        switch (step.kind) {
        case TraceStep::fill:
            s.fill(step);
            continue;
        case TraceStep::blit:
            s.blit(step, trace.bitmap(step.bitmap));
            continue;
        case TraceStep::present:
            s.present(step);
            continue;
        case TraceStep::tick:
            break;
        }
        const bool wasFirst = first;
        flush();
        if (wasFirst && !first && !readOn(INT32_MAX)) return 1;
        if (next >= end) break;
        WaitUntil(s, next);
        next = NowMs() + 50;
    }
    std::fclose(file);
    XCloseDisplay(s.display);
    return 0;
}
