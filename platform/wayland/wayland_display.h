// The Wayland display system: the compositor named by $WAYLAND_DISPLAY.
#pragma once

#include <functional>
#include <optional>

namespace platform {

// A locked screen on Wayland is only as good as the compositor's own lock:
// where it cannot be had, a protected start ends here with a line on stderr
// and exit code 1, before any window exists. Nothing when $WAYLAND_DISPLAY
// names no compositor that answers, or when the screen is not to be locked.
std::optional<int> GuardTheWaylandLock(char** argv, const std::function<bool()>& locksTheScreen);

}  // namespace platform
