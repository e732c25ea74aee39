// One line of text in a DC's font and colours: measured and drawn.
#pragma once

#include <cstdint>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/font_renderer.h"

namespace platform {

struct TextLine {
    const char* text = nullptr;
    int length = 0;
    const uint8_t* underlined = nullptr;  // per character, or null: the '&' mnemonics
    int tabWidth = 0;                     // 0: tabs are not expanded
};

// The font selected into a DC (the system font for an unknown DC).
RealizedFont& FontOfDC(HDC dc);

int LineWidth(RealizedFont& font, const TextLine& line);

// Draws the line with its top-left cell corner at DC position (x, y); an
// OPAQUE background fills the cells first.
void DrawTextLine(DrawTarget& target, RealizedFont& font, const TextLine& line, int x, int y);

}  // namespace platform
