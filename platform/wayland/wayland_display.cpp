#include "platform/wayland/wayland_display.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/show_guard/show_link.h"
#include "platform/wayland/compositor_globals.h"
#include "platform/wayland/session_lock_roles.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_guardian.h"

namespace platform {

namespace {

bool ShowUnderGuard = false;

const wayland::CompositorGlobals& Compositor() {
    static const wayland::CompositorGlobals globals = wayland::AskTheCompositor();
    return globals;
}

// What the guard says: the end of the session, or its own end (the show
// goes on without it, holding the lock).
void HearTheGuard() {
    char message[16];
    for (;;) {
        const ssize_t got = recv(guard::LinkDescriptor(), message, sizeof message, MSG_DONTWAIT);
        if (got > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                if (message[i] != wayland::kEndMessage) continue;
                wayland::EndTheSessionLock();
                _exit(128 + SIGTERM);
            }
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) guard::LetTheGuardGo();
        return;
    }
}

// The lock's surfaces are all the show has: without the one it shows on, a
// new show takes the lock over on the outputs that are left.
[[noreturn]] void EndForTheGuardToRestart() {
    std::fputs("quorin: the show's output is gone; the show starts again on the others\n", stderr);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

bool WaylandAnswersHere() { return Compositor().reachable; }

std::unique_ptr<Backend> CreateWaylandSystemBackend() {
    if (!ShowUnderGuard) return CreateWaylandBackend();
    WaylandBackendOptions lock;
    lock.roles = wayland::SessionLockRoles();
    lock.watched = guard::LinkDescriptor();
    lock.onWatchedReadable = HearTheGuard;
    lock.beforeWait = guard::HeartbeatIfDue;
    lock.onShowOutputGone = EndForTheGuardToRestart;
    lock.surfacesOutliveTheCover = true;
    lock.ignoresOtherCopies = true;
    return CreateWaylandBackendWith(lock);
}

std::optional<int> GuardTheWaylandLock(char** argv, const std::function<bool()>& locksTheScreen) {
    if (guard::AdoptLink(wayland::kWaylandGuardLinkVariable)) {
        // The show the guard started: it takes the lock itself.
        ShowUnderGuard = true;
        guard::OutliveTheGuard();
        return std::nullopt;
    }
    if (!locksTheScreen() || !Compositor().reachable) return std::nullopt;
    if (!Compositor().offers("ext_session_lock_manager_v1")) {
        std::fprintf(stderr,
                     "quorin: cannot lock the screen: the Wayland compositor at "
                     "WAYLAND_DISPLAY=%s does not offer ext-session-lock-v1\n",
                     std::getenv("WAYLAND_DISPLAY"));
        return 1;
    }
    return wayland::RunWaylandGuardian(argv);
}

void EndTheWaylandLock() { wayland::EndTheSessionLock(); }

}  // namespace platform
