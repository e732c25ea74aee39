// What this machine charges for the show's drawing: the same work every 50 ms
// (a hundred stars erased and drawn again as the show moves them, a 175 x 160 frame through a
// 256-colour table, a 463 x 41 banner through a 16-colour table, always up)
// written straight against Xlib and shared memory, with nothing in between
// and only what changed presented. What quorin uses beyond this is the cost
// of its own layers; what this uses is the cost of the machine (on a virtual
// machine each wake-up and each first touch of a memory page is dear).
// Runs for the number of seconds given (default 10).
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
#include <vector>

#include "bench/first_present.h"

namespace {

constexpr int kFrameW = 175, kFrameH = 160, kFrameStride = 176, kFrames = 30;
constexpr int kBannerW = 463, kBannerH = 41, kBannerStride = 232;

struct Star {
    int x, y, z;
};

uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
}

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
    std::vector<XRectangle> changed;

    void fill(int x, int y, int w, int h, uint32_t colour) {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) pixels[r * pitch + c] = colour;
        changed.push_back({static_cast<short>(x), static_cast<short>(y),
                           static_cast<unsigned short>(w), static_cast<unsigned short>(h)});
    }
    void present() {
        for (const XRectangle& r : changed)
            XShmPutImage(display, window, gc, image, r.x, r.y, r.x, r.y, r.width, r.height, False);
        XFlush(display);
        changed.clear();
    }
};

bool Open(Canvas& s, int& w, int& h) {
    s.display = XOpenDisplay(nullptr);
    if (!s.display || !XShmQueryExtension(s.display)) return false;
    const int screen = DefaultScreen(s.display);
    w = DisplayWidth(s.display, screen);
    h = DisplayHeight(s.display, screen);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(s.display, screen);
    a.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask;
    s.window = XCreateWindow(s.display, RootWindow(s.display, screen), 0, 0, w, h, 0,
                             CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapRaised(s.display, s.window);
    s.image = XShmCreateImage(s.display, DefaultVisual(s.display, screen),
                              DefaultDepth(s.display, screen), ZPixmap, nullptr, &s.segment, w, h);
    if (!s.image || s.image->bits_per_pixel != 32) return false;
    s.segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * h, IPC_CREAT | 0600);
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

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    Canvas s;
    int w = 0, h = 0;
    if (!Open(s, w, h) || w < 2 * kBannerW || h < 4 * kFrameH) {
        std::fprintf(stderr, "bare_xlib: needs a local X server with MIT-SHM and a large screen\n");
        return 1;
    }
    uint32_t seed = 1;
    std::vector<uint8_t> frames(static_cast<size_t>(kFrames) * kFrameStride * kFrameH);
    for (uint8_t& b : frames) b = static_cast<uint8_t>(NextRandom(seed));
    std::vector<uint8_t> banner(static_cast<size_t>(kBannerStride) * kBannerH);
    for (uint8_t& b : banner) b = static_cast<uint8_t>(NextRandom(seed));
    uint32_t table[256];
    for (uint32_t& c : table) c = (NextRandom(seed) << 9) ^ NextRandom(seed);

    // The stars as the show moves them: from depth 100 towards the viewer at a
    // speed that ramps up to 10 a tick, larger as they come near, and new ones
    // wherever one reaches depth 0 or leaves the screen.
    std::vector<Star> stars(100);
    std::vector<XRectangle> drawn(stars.size(), XRectangle{0, 0, 0, 0});
    const auto newStar = [&] {
        return Star{static_cast<int>(NextRandom(seed) % w) - w / 2,
                    static_cast<int>(NextRandom(seed) % h) - h / 2, 100};
    };
    for (Star& star : stars) star = newStar();
    constexpr int kTopSpeed = 10;
    int speed = 0;
    int logoX = 5, logoY = 5, dx = 3, dy = 2, bannerY = h - kBannerH;
    const int bannerX = (w - kBannerW) / 2;
    const int64_t end = NowMs() + seconds * 1000;
    int64_t next = NowMs();
    bool first = true;
    for (int tick = 0; NowMs() < end;) {
        // Waits for the next tick as the show does: on the connection, for input.
        while (XPending(s.display)) {
            XEvent e;
            XNextEvent(s.display, &e);
        }
        const int64_t left = next - NowMs();
        pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
        if (left > 0 && poll(&connection, 1, static_cast<int>(left)) > 0) continue;
        next += 50;
        ++tick;

        for (size_t i = 0; i < stars.size(); ++i) {
            Star& star = stars[i];
            if (drawn[i].width) s.fill(drawn[i].x, drawn[i].y, drawn[i].width, drawn[i].height, 0);
            if (speed < kTopSpeed) ++speed;
            star.z = std::max(star.z - speed, 0);
            if (star.z == 0) star = newStar();
            int x = w / 2 + star.x * 100 / star.z, y = h / 2 + star.y * 100 / star.z;
            if (x < 0 || y < 0 || x > w || y > h) {
                star = newStar();
                x = w / 2 + star.x;
                y = h / 2 + star.y;
            }
            const int size = (100 - star.z) / 40 + 1;
            const int width = std::min(size, w - x), height = std::min(size, h - y);
            drawn[i] = {static_cast<short>(x), static_cast<short>(y),
                        static_cast<unsigned short>(std::max(width, 0)),
                        static_cast<unsigned short>(std::max(height, 0))};
            if (width > 0 && height > 0) s.fill(x, y, width, height, 0xFFFFFF);
        }

        const int oldX = logoX, oldY = logoY;
        logoX += dx;
        logoY += dy;
        if (logoX < 0 || logoX > w - kFrameW) dx = -dx, logoX += 2 * dx;
        if (logoY < 0 || logoY > h - kFrameH) dy = -dy, logoY += 2 * dy;
        // The strips the frame leaves behind.
        const int mx = logoX - oldX, my = logoY - oldY;
        s.fill(mx > 0 ? oldX : logoX + kFrameW, oldY, mx > 0 ? mx : -mx, kFrameH, 0);
        s.fill(oldX, my > 0 ? oldY : logoY + kFrameH, kFrameW, my > 0 ? my : -my, 0);
        const uint8_t* frame =
            frames.data() + static_cast<size_t>(tick % kFrames) * kFrameStride * kFrameH;
        for (int r = 0; r < kFrameH; ++r) {
            uint32_t* row = s.pixels + static_cast<size_t>(logoY + r) * s.pitch + logoX;
            const uint8_t* source = frame + static_cast<size_t>(kFrameH - 1 - r) * kFrameStride;
            __builtin_prefetch(row + 4 * s.pitch, 1);  // as quorin does: rows ahead
            for (int c = 0; c < kFrameW; ++c) row[c] = table[source[c]];
        }
        s.changed.push_back(
            {static_cast<short>(logoX), static_cast<short>(logoY), kFrameW, kFrameH});

        if (bannerY < h / 2) {
            s.fill(bannerX, bannerY, kBannerW, kBannerH, 0);
            bannerY = h - kBannerH;
        } else {
            bannerY -= 2;
            s.fill(bannerX, bannerY + kBannerH, kBannerW, 2, 0);  // the rows it rose from
        }
        for (int r = 0; r < kBannerH; ++r) {
            uint32_t* row = s.pixels + static_cast<size_t>(bannerY + r) * s.pitch + bannerX;
            const uint8_t* source =
                banner.data() + static_cast<size_t>(kBannerH - 1 - r) * kBannerStride;
            __builtin_prefetch(row + 4 * s.pitch, 1);
            for (int c = 0; c < kBannerW; ++c) {
                const uint8_t two = source[c / 2];
                row[c] = table[(c & 1) ? (two & 0x0F) : (two >> 4)];
            }
        }
        s.changed.push_back(
            {static_cast<short>(bannerX), static_cast<short>(bannerY), kBannerW, kBannerH});
        s.present();
        if (first) {
            first = false;
            ReportFirstPresent(start);
        }
    }
    XCloseDisplay(s.display);
    return 0;
}
