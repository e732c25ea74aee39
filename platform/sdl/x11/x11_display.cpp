#include "platform/sdl/x11/x11_display.h"

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/x11/x11_window_system.h"

namespace platform {

std::unique_ptr<Backend> CreateX11Backend() {
    return CreateSdlBackend(std::make_unique<sdl::X11WindowSystem>());
}

}  // namespace platform
