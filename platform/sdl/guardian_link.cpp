#include "platform/sdl/guardian_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sdl/x11_native.h"

namespace platform::sdl {

namespace {

int linkFd = -1;
bool inputTaken = false;

// How long the show waits for the guardian's answer; a guardian that does
// not answer still holds the input, and the show's grab keeps trying.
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
    pollfd answer{linkFd, POLLIN, 0};
    char reply = 0;
    if (poll(&answer, 1, kAnswerWaitMs) == 1) (void)!read(linkFd, &reply, 1);
}

}  // namespace platform::sdl
