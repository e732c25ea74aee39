#include "platform/sdl/x11/guardian_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

namespace {

int linkFd = -1;
bool inputTaken = false;

// How long the show waits for the guardian's answer; a guardian that does
// not answer lets go of the input when it hears "taken".
constexpr int kAnswerWaitMs = 500;
constexpr Uint32 kViewableWaitMs = 1000;

bool IsSocketToParent(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == getppid();
}

// The guardian's hold is let go only once our grab can follow at once.
void WaitUntilViewable(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return;
    const Uint32 deadline = SDL_GetTicks() + kViewableWaitMs;
    for (;;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, xwindow, &attributes) ||
            attributes.map_state == IsViewable || SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
            return;
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

// The guardian's answer: the number of its cover, 0 when none came in time.
unsigned long ReadCover() {
    std::string line;
    const Uint32 deadline = SDL_GetTicks() + kAnswerWaitMs;
    while (line.find('\n') == std::string::npos) {
        const int left = (int)(deadline - SDL_GetTicks());
        pollfd answer{linkFd, POLLIN, 0};
        char chunk[32];
        if (left <= 0 || poll(&answer, 1, left) != 1) return 0;
        const ssize_t got = read(linkFd, chunk, sizeof chunk);
        if (got <= 0) return 0;
        line.append(chunk, (size_t)got);
    }
    if (line[0] != kCoverFollows) return 0;
    return std::strtoul(line.c_str() + 1, nullptr, 10);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void TakeOver(SDL_Window* window, Window cover) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return;
    XSync(display, False);
    // The cover may be gone meanwhile; that is no reason to end.
    const XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    XGrabServer(display);
    XUnmapWindow(display, cover);
    XMapWindow(display, cover);
    XGrabKeyboard(display, xwindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display, xwindow, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XUngrabServer(display);
    XSync(display, False);
    XSetErrorHandler(previous);
}

}  // namespace

bool AdoptGuardianLink() {
    const char* value = std::getenv(kGuardianLinkVariable);
    if (!value) return false;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    const bool wellFormed = end != value && *end == '\0' && fd > 2 && fd < 65536;
    unsetenv(kGuardianLinkVariable);
    if (!wellFormed || !IsSocketToParent(static_cast<int>(fd))) return false;
    linkFd = static_cast<int>(fd);
    fcntl(linkFd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool RunsUnderGuardian() { return linkFd >= 0; }

void TakeInputFromGuardian(SDL_Window* window) {
    if (linkFd < 0 || inputTaken) return;
    inputTaken = true;
    WaitUntilViewable(window);
    if (send(linkFd, &kAskForInput, 1, MSG_NOSIGNAL) != 1) return;
    if (const unsigned long cover = ReadCover()) TakeOver(window, cover);
    send(linkFd, &kInputTaken, 1, MSG_NOSIGNAL);
}

}  // namespace platform::sdl
