// Times a screen locker from outside, as bench/lock_time.sh needs it:
//   lock_probe RRGGBB SETTLE_MS command [args...]
// paints the root in the desktop colour RRGGBB, forks and execs the command,
// and watches until the keyboard is grabbed by another client and no sampled
// pixel of the root shows the desktop colour any more. Then it waits
// SETTLE_MS, adds up the peak RSS of the locker's process tree, ends the
// locker with SIGTERM (SIGKILL after 3 s) and waits until the keyboard is
// free again. It prints one line:
//   grab_ms=G lock_ms=L rss_mb=R
// the times from just before the fork, -1 for what did not come in 10 s.
//
// The probe never takes the keyboard itself: it asks for a grab on a window
// of its own that is not mapped, which the server answers with
// AlreadyGrabbed while another client holds the keyboard and with
// NotViewable otherwise, granting nothing. It looks every 250 us, and at
// the pixels only once the grab is seen, so that its own requests take as
// little as it can of the server the locker is racing on; each time is that
// of the look that first saw it, at most one look late.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kLookNs = 250000;
constexpr double kGiveUpMs = 10000;
// Rows and columns of the root sampled for the desktop colour, evenly spread,
// the edges included.
constexpr int kSampleLines = 9;

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void Pause(long ns) {
    const timespec wait{0, ns};
    nanosleep(&wait, nullptr);
}

struct Probe {
    xcb_connection_t* c = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_window_t unmapped = 0;
    uint32_t desktop = 0;

    bool keyboardHeldByOther() {
        xcb_grab_keyboard_reply_t* reply =
            xcb_grab_keyboard_reply(c,
                                    xcb_grab_keyboard(c, 0, unmapped, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        // Granted only if the window was mapped behind our back: let go at once.
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        std::free(reply);
        return held;
    }

    // True when a sampled pixel shows the desktop colour (24-bit TrueColor
    // as Xvfb gives it: 32 bits a pixel).
    bool desktopShows() {
        const int w = screen->width_in_pixels, h = screen->height_in_pixels;
        std::vector<xcb_get_image_cookie_t> asked;
        for (int i = 0; i < kSampleLines; ++i) {
            const int y = (h - 1) * i / (kSampleLines - 1), x = (w - 1) * i / (kSampleLines - 1);
            asked.push_back(xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0,
                                          static_cast<int16_t>(y), static_cast<uint16_t>(w), 1,
                                          ~0u));
            asked.push_back(xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                          static_cast<int16_t>(x), 0, 1, static_cast<uint16_t>(h),
                                          ~0u));
        }
        bool shows = false;
        for (xcb_get_image_cookie_t cookie : asked) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
            if (!reply) continue;
            const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
            const int count = xcb_get_image_data_length(reply) / 4;
            for (int i = 0; i < count && !shows; ++i) shows = (pixels[i] & 0xFFFFFF) == desktop;
            std::free(reply);
        }
        return shows;
    }

    void paintDesktop() {
        const uint32_t value = desktop;
        xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXEL, &value);
        xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
};

// The process and all below it, from /proc.
void AddTree(pid_t pid, std::vector<pid_t>& tree) {
    tree.push_back(pid);
    std::ifstream tasks("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                        "/children");
    for (pid_t child; tasks >> child;) AddTree(child, tree);
}

double PeakRssMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: lock_probe RRGGBB SETTLE_MS command [args...]\n", stderr);
        return 2;
    }
    Probe probe;
    probe.desktop = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16));
    const long settleMs = std::atol(argv[2]);
    int screenNumber = 0;
    probe.c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(probe.c)) return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(probe.c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    probe.screen = screens.data;
    probe.unmapped = xcb_generate_id(probe.c);
    xcb_create_window(probe.c, XCB_COPY_FROM_PARENT, probe.unmapped, probe.screen->root, 0, 0, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    probe.paintDesktop();
    if (probe.keyboardHeldByOther() || !probe.desktopShows()) {
        std::fputs("lock_probe: the display is locked or not painted before the start\n", stderr);
        return 1;
    }

    const double start = NowMs();
    const pid_t locker = fork();
    if (locker == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double grabMs = -1, lockMs = -1;
    while (lockMs < 0 && NowMs() - start < kGiveUpMs) {
        const double look = NowMs() - start;
        if (grabMs < 0 && probe.keyboardHeldByOther()) grabMs = look;
        if (grabMs >= 0 && !probe.desktopShows()) lockMs = look;
        if (waitpid(locker, nullptr, WNOHANG) == locker) break;
        Pause(kLookNs);
    }
    double rssMb = 0;
    if (lockMs >= 0) {
        const timespec settle{settleMs / 1000, settleMs % 1000 * 1000000L};
        nanosleep(&settle, nullptr);
        std::vector<pid_t> tree;
        AddTree(locker, tree);
        for (pid_t pid : tree) rssMb += PeakRssMb(pid);
    }
    std::printf("grab_ms=%.2f lock_ms=%.2f rss_mb=%.1f\n", grabMs, lockMs, rssMb);
    std::fflush(stdout);

    std::vector<pid_t> tree;
    AddTree(locker, tree);
    kill(locker, SIGTERM);
    const double ending = NowMs();
    while (waitpid(locker, nullptr, WNOHANG) != locker) {
        if (NowMs() - ending > 3000) {
            kill(locker, SIGKILL);
            waitpid(locker, nullptr, 0);
            break;
        }
        Pause(1000000);
    }
    // What the locker started and left behind.
    for (pid_t pid : tree)
        if (pid != locker) kill(pid, SIGKILL);
    // The next round starts on a display nobody holds.
    while (probe.keyboardHeldByOther() && NowMs() - ending < 5000) Pause(1000000);
    xcb_disconnect(probe.c);
    return 0;
}
