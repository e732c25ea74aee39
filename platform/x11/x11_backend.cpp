#include "platform/x11/x11_backend.h"

#include <X11/Xlib-xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/guardian_link.h"
#include "platform/x11/x11_lost_connection.h"
#include "platform/x11/x11_server.h"
#include "platform/x11_lock/cover_watch.h"

namespace platform::x11 {

namespace {

// Taken before main() runs, so that the benchmark's first-frame time counts
// the program's loading too.
const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     kProcessStart)
        .count();
}

// Wall-clock milliseconds, so that a script can count from the moment it started us.
double WallClockMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<Backend> X11Backend::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    DropHarmlessErrors();
    EndAtOnceWhenTheDisplayIsLost();
    DropSentPointerEvents(display);
    auto backend = std::make_unique<X11Backend>(display);
    if (std::getenv("QUORIN_BENCH"))
        std::fprintf(stderr, "quorin-bench: display open %.1f ms after start\n",
                     MillisecondsSinceStart());
    return backend;
}

X11Backend::X11Backend(Display* display)
    : display_(display),
      atoms_(InternWindowAtoms(display)),
      bench_(std::getenv("QUORIN_BENCH") != nullptr) {
    keyboard_.open(display_);
}

X11Backend::~X11Backend() {
    audio_.close();
    uncoverOtherScreens();
    for (auto& [id, native] : windows_) closeNative(native);
    windows_.clear();
    for (const auto& [screen, parent] : coverParents_) ReleaseCoverParent(display_, screen, parent);
    // The keyboard reads the connection: it lets go first.
    keyboard_.close();
    if (blankCursor_ != None) XFreeCursor(display_, blankCursor_);
    copies_.leave();
    if (quiet_) XCloseDisplay(quiet_);
    XCloseDisplay(display_);
}

// The whole screen, all its monitors. Measured once; when the screen grows
// later, the covers follow it on their own.
void X11Backend::measureScreen() {
    if (RootSize(display_, DefaultScreen(display_), screenWidth_, screenHeight_)) return;
    screenWidth_ = 640;
    screenHeight_ = 480;
}

int X11Backend::screenWidth() {
    if (screenWidth_ == 0) measureScreen();
    return screenWidth_;
}

int X11Backend::screenHeight() {
    if (screenHeight_ == 0) measureScreen();
    return screenHeight_;
}

int X11Backend::dotsPerInch() {
    // Read once: the dialogs of one run keep one size.
    if (dotsPerInch_ == 0) dotsPerInch_ = XftDpi(display_);
    return dotsPerInch_;
}

// Asked afresh each time: monitors come and go while the program runs.
std::vector<MonitorArea> X11Backend::monitors() {
    std::vector<MonitorArea> found = RandrMonitors(display_);
    return found.empty() ? Backend::monitors() : found;
}

bool X11Backend::joinRunningCopies() {
    const bool guarded = RunsUnderGuardian();
    // On the backend's own connection: one connection less to set up, and
    // the claim goes with the connection that holds the windows and grabs.
    // A show under a guardian is part of the lock.
    const ClaimCover cover = guarded ? ClaimCover::Locks : ClaimCover::Nothing;
    const bool others =
        copies_.join(cover, XGetXCBConnection(display_), DefaultScreen(display_)).any;
    // The guardian looked when the saver was started and runs this show
    // whatever configure dialogs are open; one started since must not end a
    // restarted show, and with it the lock.
    return others && !guarded;
}

}  // namespace platform::x11
