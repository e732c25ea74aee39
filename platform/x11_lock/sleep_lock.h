// xss-lock's hand-over before sleep: it starts us with a descriptor of its
// sleep delay lock in XSS_SLEEP_LOCK_FD, and the machine sleeps once every
// copy of that descriptor is closed. Ours is closed when the show's first
// picture is on the screen, so the machine never sleeps uncovered.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// Waits until the X server has shown what was sent to it, then closes
// the descriptor, once per process. Does nothing when there is none.
void ReleaseSleepLock(Display* shown);
// For the guardian, once it has started its first show, which inherits the
// descriptor and releases it as above: the guardian's own copy must not keep
// the machine awake, and the shows it starts later must not be told of it.
void DropSleepLock();

}  // namespace platform::x11
