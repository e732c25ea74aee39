#include "platform/wayland/wayland_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/wayland/compositor_globals.h"

namespace platform {

std::optional<int> GuardTheWaylandLock(char**, const std::function<bool()>& locksTheScreen) {
    if (!locksTheScreen()) return std::nullopt;
    const wayland::CompositorGlobals globals = wayland::AskTheCompositor();
    if (!globals.reachable) return std::nullopt;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!globals.offers("ext_session_lock_manager_v1")) {
        std::fprintf(stderr,
                     "quorin: cannot lock the screen: the Wayland compositor at "
                     "WAYLAND_DISPLAY=%s does not offer ext-session-lock-v1\n",
                     name);
    } else {
        std::fprintf(stderr,
                     "quorin: cannot lock the screen: this build cannot hold an "
                     "ext-session-lock-v1 lock on the Wayland compositor at WAYLAND_DISPLAY=%s\n",
                     name);
    }
    return 1;
}

}  // namespace platform
