/*
 * Keeps the show's single link to its guard in file-wide state and sends heartbeats over it.
 * AdoptLink must succeed first; until then Tell and HeartbeatIfDue do nothing. A send that finds
 * the other end closed either ends the process or, after OutliveTheGuard, retires the link for
 * good.
 */
#include "platform/show_guard/show_link.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/show_guard/show_guard.h"

namespace platform::guard {

namespace {

int linkFd = -1;
bool outlivesGuard = false;
bool guardGone = false;
// Set one interval back, so that the first call finds a heartbeat due at once.
long lastHeartbeat = -kHeartbeatMs;
// After a heartbeat that could not be sent, the next try.
constexpr long kRetryMs = 10;

bool IsSocketToParent(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    // For a socket pair the peer's credentials are those of the process that created it, here the
    // guard that forked this show.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == getppid();
}

}  // namespace

bool AdoptLink(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return false;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    const bool wellFormed = end != value && *end == '\0' && fd > 2 && fd < 65536;
    unsetenv(variable);
    if (!wellFormed || !IsSocketToParent(static_cast<int>(fd))) return false;
    linkFd = static_cast<int>(fd);
    fcntl(linkFd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool HasLink() { return linkFd >= 0; }

int LinkDescriptor() { return linkFd; }

void GuardGone() {
    std::fputs("quorin: the guardian is gone; the show ends\n", stderr);
    _exit(1);
}

void OutliveTheGuard() { outlivesGuard = true; }

void LetTheGuardGo() {
    if (linkFd < 0 || guardGone) return;
    guardGone = true;
    const int silent = eventfd(0, EFD_CLOEXEC);
    if (silent >= 0) {
        // A zero eventfd takes over the same number, so a poll on it neither wakes nor reports a
        // hang-up.
        dup2(silent, linkFd);
        close(silent);
    }
}

bool Tell(char message) {
    if (linkFd < 0 || guardGone) return false;
    if (send(linkFd, &message, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) return true;
    if (errno == EPIPE || errno == ECONNRESET) {
        if (!outlivesGuard) GuardGone();
        LetTheGuardGo();
    }
    return false;
}

int HeartbeatIfDue() {
    if (linkFd < 0 || guardGone) return -1;
    const long now = NowMs();
    // A full socket means a guard that has not read for a while: the next
    // wait says it again.
    if (now - lastHeartbeat >= kHeartbeatMs && Tell(kHeartbeat)) lastHeartbeat = now;
    // With the last heartbeat 200 ms ago this gives 300; after a failed send the remainder is zero
    // or less, and kRetryMs applies.
    return static_cast<int>(std::max(kRetryMs, kHeartbeatMs - (NowMs() - lastHeartbeat)));
}

}  // namespace platform::guard
