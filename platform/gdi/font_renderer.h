// Fonts as they are drawn: a face found through fontconfig, sized and
// rendered by FreeType in monochrome with hinting (crisp, as on a Windows 3.1
// screen), with its metrics and a cache of the 256 ANSI glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace platform {

struct GlyphImage {
    bool loaded = false;
    int advance = 0;
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;  // width x height, 1 where the glyph is inked
};

struct RealizedFont {
    int height = 13;
    int ascent = 11;
    int descent = 2;
    int internalLeading = 2;
    int externalLeading = 0;
    int aveCharWidth = 6;
    int maxCharWidth = 12;
    int weight = 400;
    bool underline = false;
    bool strikeOut = false;

    const GlyphImage& glyph(uint8_t ansiChar);

    // Renderer's own; null when no face could be loaded (text then takes
    // room but draws nothing).
    struct Face;
    std::unique_ptr<Face> face;
    bool syntheticBold = false;
    std::array<GlyphImage, 256> glyphs;

    RealizedFont();
    ~RealizedFont();
};

// Realised fonts live for the whole process: one per distinct request.
RealizedFont& RealizeFont(const FontRequest& request);

}  // namespace platform
