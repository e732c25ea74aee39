// What the rest of the core needs of the module and resource manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

// The name of the resource whose bytes contain `address` ("BILD3", "WAVE1",
// "#100" for a numbered one), or "" when it lies in none.
std::string ResourceNameAt(const void* address);

// The bytes of the resource that contains `address`: its first byte and its
// size. False when the address lies in no resource.
bool ResourceExtentAt(const void* address, const uint8_t** start, size_t* size);

// The loaded module image of an instance, null when the instance is none.
const ModuleImage* ModuleOf(HINSTANCE instance);

// The folder that stands for the Windows directory: $XDG_CONFIG_HOME/quorin
// (default ~/.config/quorin), created with mode 0700 when missing.
std::string WindowsDirectory();
// A profile file name resolved: one without a directory lives in the Windows directory.
std::string ResolveProfilePath(LPCSTR file);

}  // namespace platform
