/*
 * Holds the show's end of the socket to its parent, the guardian. Once the descriptor from the
 * environment passes its checks, heartbeats and forwarded input share it; without it they do
 * nothing. Both take a closed link as the guardian's end and exit the process.
 */
#include "platform/sdl/x11/guardian_link.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

namespace {

int linkFd = -1;
// One interval in the past, so the first call finds a heartbeat due.
long lastHeartbeat = -kHeartbeatMs;
// After a heartbeat that could not be sent, the next try.
constexpr long kRetryMs = 10;

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// The peer's pid was recorded when the sockets were connected, so a number that names some other
// open descriptor is refused.
bool IsSocketToParent(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == getppid();
}

[[noreturn]] void GuardianGone() {
    std::fputs("quorin: the guardian is gone; the show ends\n", stderr);
    _exit(1);
}

}  // namespace

bool AdoptGuardianLink() {
    const char* value = std::getenv(kGuardianLinkVariable);
    if (!value) return false;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    // "7" passes, "7x" does not, and 0 to 2 stay with the standard streams.
    const bool wellFormed = end != value && *end == '\0' && fd > 2 && fd < 65536;
    unsetenv(kGuardianLinkVariable);
    if (!wellFormed || !IsSocketToParent(static_cast<int>(fd))) return false;
    linkFd = static_cast<int>(fd);
    fcntl(linkFd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool RunsUnderGuardian() { return linkFd >= 0; }

int GuardianLinkDescriptor() { return linkFd; }

int HeartbeatIfDue() {
    if (linkFd < 0) return -1;
    const long now = NowMs();
    if (now - lastHeartbeat >= kHeartbeatMs) {
        // A full socket means a guardian that has not read for a while: the
        // next wait says it again.
        if (send(linkFd, &kHeartbeat, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1)
            lastHeartbeat = now;
        else if (errno == EPIPE || errno == ECONNRESET)
            GuardianGone();
    }
    // After a failed send lastHeartbeat stays old, so the difference can fall to zero or below;
    // the floor then gives a 10 ms wait instead of a busy loop.
    return static_cast<int>(std::max(kRetryMs, kHeartbeatMs - (NowMs() - lastHeartbeat)));
}

bool TakeForwardedInput(ForwardedInput& input) {
    if (linkFd < 0) return false;
    for (;;) {
        const ssize_t got = recv(linkFd, &input, sizeof input, MSG_DONTWAIT);
        if (got == sizeof input) return true;
        if (got > 0) continue;  // not one of ours: passed over
        // A read of 0 means the other end closed; an empty socket or an interrupted call just
        // returns false.
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) GuardianGone();
        return false;
    }
}

}  // namespace platform::sdl
