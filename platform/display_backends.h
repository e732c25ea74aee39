// The display systems that the real programs can show on, tried in this
// order. Another one is a folder of its own and a line here.
#pragma once

#include "platform/backend.h"
#include "platform/sdl/x11/x11_display.h"

namespace platform {

inline std::unique_ptr<Backend> CreateDisplayBackend() {
    return CreateFirstBackend({CreateX11Backend});
}

}  // namespace platform
