#include "platform/wayland/wayland_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/show_guard/show_link.h"
#include "platform/wayland/compositor_globals.h"
#include "platform/wayland/wayland_guardian.h"

namespace platform {

std::optional<int> GuardTheWaylandLock(char** argv, const std::function<bool()>& locksTheScreen) {
    // The show the guard started: it takes the lock itself.
    if (guard::AdoptLink(wayland::kWaylandGuardLinkVariable) || !locksTheScreen())
        return std::nullopt;
    const wayland::CompositorGlobals globals = wayland::AskTheCompositor();
    if (!globals.reachable) return std::nullopt;
    if (!globals.offers("ext_session_lock_manager_v1")) {
        std::fprintf(stderr,
                     "quorin: cannot lock the screen: the Wayland compositor at "
                     "WAYLAND_DISPLAY=%s does not offer ext-session-lock-v1\n",
                     std::getenv("WAYLAND_DISPLAY"));
        return 1;
    }
    return wayland::RunWaylandGuardian(argv);
}

}  // namespace platform
