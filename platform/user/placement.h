// Where the core puts a new top-level window that belongs to another one.
#pragma once

#include "platform/types.h"

namespace platform {

// The top-left corner for a window of `width` x `height` opened for
// `caller`: as Windows cascades a new window, one caption and frame below
// and right of the caller's top-level window, moved back where it would
// leave the screen. Without a caller it cascades from the screen's corner.
POINT CascadedPosition(HWND caller, int width, int height);

}  // namespace platform
