// Fonts as they are drawn: a face found through fontconfig, sized and
// rendered by FreeType in monochrome with hinting (crisp, as on a Windows 3.1
// screen), with its metrics and a cache of the 256 ANSI glyphs.
//
// A font sized for a screen of more than 96 dots per inch measures as its
// 96-dpi twin, scaled: its glyphs are drawn at the larger size, but its
// advances and metrics are the twin's, so that text wraps where it wraps at
// 96 and every dialog keeps its proportions and margins.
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
    int advance = 0;  // the face's own, in whole pixels
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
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
    // How far the pen moves past `ch` when `next` follows (0: nothing does),
    // in 64ths of a pixel: the advance, and the room that keeps the two
    // glyphs' ink at least a pixel apart.
    int advance64(uint8_t ch, uint8_t next);

    // Renderer's own; null when no face could be loaded (text then takes
    // room but draws nothing).
    struct Face;
    std::unique_ptr<Face> face;
    bool syntheticBold = false;
    std::array<GlyphImage, 256> glyphs;
    // The 96-dpi font this one is scaled from (null for one drawn as sized),
    // and the resolution it is scaled to.
    RealizedFont* twin = nullptr;
    int dpi = 96;
    // Extra room between two glyphs, by pair; -1 until worked out.
    std::vector<int8_t> pairRoom;

    RealizedFont();
    ~RealizedFont();
};

// Realised fonts live for the whole process: one per distinct request.
RealizedFont& RealizeFont(const FontRequest& request);

// The glyph of ANSI character `ch` in the font's face; nothing (no ink, no
// advance) for control characters and for what the face lacks.
void RenderGlyph(RealizedFont& font, uint8_t ch, GlyphImage& glyph);

// The extra whole pixels after glyph `left` for `right` to follow with a
// blank column between their ink in every row they share.
int PairRoom(RealizedFont& font, uint8_t left, uint8_t right);

}  // namespace platform
