// The real backend: SDL2 window surfaces on X11, real input and audio.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// Null when SDL cannot open the display.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace platform
