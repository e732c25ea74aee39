// The real backend: SDL2 windows on X11, their pixels shared with the X server
// where it can; real input and audio.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// Null when SDL cannot open the display.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace platform
