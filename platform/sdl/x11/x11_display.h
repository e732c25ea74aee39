// SDL on an X11 display: the display system that the real programs show on.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// The SDL backend on $DISPLAY; null when it cannot be opened.
std::unique_ptr<Backend> CreateX11Backend();

}  // namespace platform
