// The display systems that the real programs can show on, tried in this
// order. Another one is a folder of its own and a line here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/x11/x11_display.h"
#include "platform/wayland/wayland_display.h"

namespace platform {

struct DisplaySystem {
    const char* name;  // for messages: what it shows on
    // Its server is there: the variable that names it is set, and (where
    // asking costs little) it answered.
    bool (*answersHere)();
    // It is the one to take for ordinary desktop windows (the configure
    // dialogs) where it answers: it places them where the program says.
    bool showsDesktopWindows;
    // Null when the system cannot run here after all.
    CreateBackendFunction createBackend;
    // Where the system guards a locked screen from a process of its own,
    // started before any backend: called first thing in main, it runs the
    // guard to its end and gives its exit code. Nothing when this process is
    // to show itself (it is the show being guarded, the screen is not locked,
    // or there is nothing to guard). Null for a system without a guard.
    std::optional<int> (*guardTheLock)(char** argv, const std::function<bool()>& locksTheScreen);
    // Called when a locked start's show ends with 0, the password given: a
    // system whose show holds the lock itself lets it go. Null where the
    // guard ends the lock.
    void (*endTheLock)();
};

inline const std::vector<DisplaySystem>& DisplaySystems() {
    static const std::vector<DisplaySystem> systems = {
        // First: where $WAYLAND_DISPLAY answers, a lock is the compositor's
        // or none, even with an XWayland $DISPLAY beside it.
        {"the Wayland compositor at WAYLAND_DISPLAY", WaylandAnswersHere, false,
         CreateWaylandSystemBackend, GuardTheWaylandLock, EndTheWaylandLock},
        {"the X server at DISPLAY", X11AnswersHere, true, CreateX11Backend, GuardTheX11Lock,
         nullptr},
    };
    return systems;
}

// The system to show on: the first in the list that answers here. A program
// of desktop windows takes the first that answers and is meant for them,
// and the first that answers only where none such does. Null when none answers.
inline const DisplaySystem* ChooseDisplaySystem(bool desktopWindows) {
    const DisplaySystem* answering = nullptr;
    for (const DisplaySystem& system : DisplaySystems()) {
        if (!system.answersHere()) continue;
        if (!desktopWindows || system.showsDesktopWindows) return &system;
        if (!answering) answering = &system;
    }
    return answering;
}

// The chosen system's backend; null when none answers or it cannot run.
inline std::unique_ptr<Backend> CreateDisplayBackend(bool desktopWindows = false) {
    const DisplaySystem* system = ChooseDisplaySystem(desktopWindows);
    return system && system->createBackend ? system->createBackend() : nullptr;
}

}  // namespace platform
