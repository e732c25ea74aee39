#include "platform/gdi/text_render.h"

#include "platform/gdi/colour.h"
#include "platform/gdi/gdi_objects.h"

namespace platform {

namespace {

int Advance(RealizedFont& font, const TextLine& line, int i, int penX) {
    uint8_t ch = (uint8_t)line.text[i];
    if (ch == '\t' && line.tabWidth > 0) return line.tabWidth - penX % line.tabWidth;
    return font.glyph(ch).advance;
}

void DrawGlyph(DrawTarget& t, const GlyphImage& g, int gx, int gy, uint32_t pixel) {
    if (g.width <= 0 || g.height <= 0) return;
    const uint8_t* bits = g.bits.data();
    int w = g.width;
    ForEachVisibleSpan(t, gx, gy, gx + w, gy + g.height,
                       [=](uint32_t* row, int count, int x, int y) {
                           const uint8_t* src = bits + (size_t)(y - gy) * w + (x - gx);
                           for (int k = 0; k < count; ++k) {
                               if (src[k]) row[k] = pixel;
                           }
                       });
}

}  // namespace

RealizedFont& FontOfDC(HDC dc) {
    DeviceContext* state = LookupDC(dc);
    return FontOf(state ? state->font : 0);
}

int LineWidth(RealizedFont& font, const TextLine& line) {
    int width = 0;
    for (int i = 0; i < line.length; ++i) width += Advance(font, line, i, width);
    return width;
}

void DrawTextLine(DrawTarget& t, RealizedFont& font, const TextLine& line, int x, int y) {
    const DeviceContext& dc = *t.dc;
    uint32_t ink = PixelForDC(t.handle, dc.textColour);
    if (dc.bkMode == OPAQUE) {
        FillSolid(t, x, y, x + LineWidth(font, line), y + font.height,
                  PixelForDC(t.handle, dc.bkColour));
    }
    int baseline = y + font.ascent;
    int underlineRow = baseline + (font.descent >= 2 ? 1 : 0);
    int penX = 0;
    for (int i = 0; i < line.length; ++i) {
        uint8_t ch = (uint8_t)line.text[i];
        int advance = Advance(font, line, i, penX);
        if (!(ch == '\t' && line.tabWidth > 0)) {
            const GlyphImage& g = font.glyph(ch);
            DrawGlyph(t, g, x + penX + g.left, baseline - g.top, ink);
        }
        if (font.underline || (line.underlined && line.underlined[i])) {
            FillSolid(t, x + penX, underlineRow, x + penX + advance, underlineRow + 1, ink);
        }
        if (font.strikeOut) {
            int row = baseline - font.ascent / 3;
            FillSolid(t, x + penX, row, x + penX + advance, row + 1, ink);
        }
        penX += advance;
    }
}

}  // namespace platform
