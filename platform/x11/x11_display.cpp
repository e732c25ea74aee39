/*
 * Tells from the environment whether X is worth trying, opens the backend, and settles whether
 * this process runs the show itself or ends with an exit code.
 */
#include "platform/x11/x11_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/x11_lock/guardian.h"
#include "platform/x11/guardian_link.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11_lock/xwayland_server.h"

namespace platform {

bool X11AnswersHere() {
    const char* name = std::getenv("DISPLAY");
    // DISPLAY set but empty counts as not set.
    return name && *name;
}

std::unique_ptr<Backend> CreateX11Backend() { return x11::X11Backend::Open(); }

std::optional<int> GuardTheX11Lock(char** argv, const std::function<bool()>& locksTheScreen) {
    // The link is tried first, so under a guardian locksTheScreen is not even called; nullopt lets
    // the caller carry on.
    if (x11::AdoptGuardianLink() || !locksTheScreen()) return std::nullopt;
    if (x11::ServerIsXWayland()) {
        // The Wayland system comes first and takes every compositor it can lock on.
        std::fprintf(stderr,
                     "quorin: cannot lock the screen: the X server is XWayland and no Wayland "
                     "compositor with ext-session-lock-v1 is reachable through WAYLAND_DISPLAY\n");
        return 1;
    }
    return x11::RunGuardian(argv);
}

}  // namespace platform
