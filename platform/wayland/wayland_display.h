// The Wayland display system: the compositor named by $WAYLAND_DISPLAY.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/backend.h"

namespace platform {

// $WAYLAND_DISPLAY names a compositor that answers (asked once a process).
bool WaylandAnswersHere();

// The backend: the show on layer surfaces (or fullscreen toplevels); for a
// show under the lock's guard, on the surfaces of a session lock.
std::unique_ptr<Backend> CreateWaylandSystemBackend();

// A locked screen on Wayland is only as good as the compositor's own lock:
// where it cannot be had, a protected start ends here with a line on stderr
// and exit code 1, before any window exists. Where it can, the guard
// (wayland_guardian.h) runs the show to the end and gives its exit code.
// Nothing for the show the guard started, when $WAYLAND_DISPLAY names no
// compositor that answers, or when the screen is not to be locked.
std::optional<int> GuardTheWaylandLock(char** argv, const std::function<bool()>& locksTheScreen);

// The password was given: the show lets the session lock go.
void EndTheWaylandLock();

}  // namespace platform
