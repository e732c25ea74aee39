// Where the core places the windows it centres itself: on one monitor, never
// across the seam of two.
#pragma once

#include "platform/types.h"

namespace platform {

// The work area of the monitor that holds the pointer, of the primary one
// where the pointer is on none.
RECT PointerMonitorArea();
// The work area of the monitor under most of the rectangle, of the nearest
// one where it is on none.
RECT MonitorAreaUnder(const RECT& rect);

}  // namespace platform
