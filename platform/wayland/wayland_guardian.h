// On Wayland the compositor holds the lock: a show that crashes leaves the
// session locked, with nobody to type the password to. So a protected show
// runs as the child of a small guard process (the same executable, started
// before anything of the show), which starts a new show when one ends with
// anything but exit code 0 or stops answering; the new show takes the lock
// over. The guard ends with the show's exit code 0 once the password
// unlocked the session; with the show's own failure when no show of it ever
// got the lock (the compositor refused it), or when the compositor is gone;
// and on SIGTERM, which it hands to the show, whose lock then ends as on X11.
// A show whose guard is killed goes on: it holds the lock and still takes
// the password.
#pragma once

namespace platform::wayland {

// The environment entry that names the show's end of its link to the guard.
inline constexpr const char* kWaylandGuardLinkVariable = "QUORIN_WAYLAND_GUARD_LINK";
// Show to guard, once: the compositor's `locked` event came.
inline constexpr char kLockedMessage = 'L';
// Guard to show: the session ends (SIGTERM came): unlock and end.
inline constexpr char kEndMessage = 'T';

// Set to 1, `quorin /s` returns with 0 as soon as the session is locked,
// the guard going on in the background (as `swaylock -f` does): for idle
// daemons that wait for their lock command before they let the machine sleep
// (`swayidle -w ... before-sleep`). Until then it waits; a start that locks
// nothing still fails with the show's exit code.
inline constexpr const char* kReturnWhenLockedVariable = "QUORIN_RETURN_WHEN_LOCKED";

// Runs the guard to its end and gives its exit code.
int RunWaylandGuardian(char** argv);

}  // namespace platform::wayland
