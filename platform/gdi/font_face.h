// The FreeType face behind a realised font, for the files that render it.
#pragma once

#include "platform/gdi/font_library.h"
#include "platform/gdi/font_renderer.h"

namespace platform {

struct RealizedFont::Face {
    FT_Face ft = nullptr;
    ~Face() {
        if (ft) Fonts()->doneFace(ft);
    }
};

}  // namespace platform
