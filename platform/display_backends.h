// The display systems that the real programs can show on, tried in this
// order. Another one is a folder of its own and a line here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/x11/x11_display.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_display.h"

namespace platform {

struct DisplaySystem {
    // Null when the system cannot run here, or shows nothing yet.
    CreateBackendFunction createBackend;
    // Where the system guards a locked screen from a process of its own,
    // started before any backend: called first thing in main, it runs the
    // guard to its end and gives its exit code. Nothing when this process is
    // to show itself (it is the show being guarded, the screen is not locked,
    // or there is nothing to guard). Null for a system without a guard.
    std::optional<int> (*guardTheLock)(char** argv, const std::function<bool()>& locksTheScreen);
};

inline const std::vector<DisplaySystem>& DisplaySystems() {
    static const std::vector<DisplaySystem> systems = {
        // First: where $WAYLAND_DISPLAY answers, a lock is the compositor's
        // or none, even with an XWayland $DISPLAY beside it.
        {CreateWaylandBackend, GuardTheWaylandLock},
        {CreateX11Backend, GuardTheX11Lock},
    };
    return systems;
}

// The first display system's backend that can run here; null when none can.
inline std::unique_ptr<Backend> CreateDisplayBackend() {
    std::vector<CreateBackendFunction> candidates;
    for (const DisplaySystem& system : DisplaySystems()) {
        if (system.createBackend) candidates.push_back(system.createBackend);
    }
    return CreateFirstBackend(candidates);
}

}  // namespace platform
