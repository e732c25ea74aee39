// The real backend: SDL2 windows, input and audio, on the window system
// below SDL (window_system.h), whose server shares the pixels where it can.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

namespace sdl {
class WindowSystem;
}

// Null when SDL cannot open the display.
std::unique_ptr<Backend> CreateSdlBackend(std::unique_ptr<sdl::WindowSystem> system);

}  // namespace platform
