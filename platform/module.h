// A program's module image: its name, description, resources and exported
// entries, as the resource compiler lays them out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

struct ModuleResource {
    LPCSTR type;  // MAKEINTRESOURCE(n) or a name such as "WAVE"
    LPCSTR name;  // MAKEINTRESOURCE(n) or a name such as "BILD1"
    const uint8_t* bytes;
    size_t size;
};

struct ModuleExport {
    LPCSTR name;
    FARPROC entry;
};

struct ModuleImage {
    LPCSTR name;         // "Quorin"
    LPCSTR description;  // "SCRNSAVE :Quorin"
    const ModuleResource* resources;
    size_t resourceCount;
    const ModuleExport* exports;
    size_t exportCount;
};

// Makes the image known as a loaded module and gives its instance handle.
HINSTANCE LoadModuleImage(const ModuleImage& image);

}  // namespace platform
