#include "platform/gdi/text_render.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/colour.h"
#include "platform/gdi/gdi_objects.h"

namespace platform {

namespace {

bool IsTab(const TextLine& line, int i) { return line.text[i] == '\t' && line.tabWidth > 0; }

int Pixels(int pen64) { return (pen64 + 32) >> 6; }

// The pen after character i, from `pen64` before it (64ths of a pixel).
int PenAfter(RealizedFont& font, const TextLine& line, int i, int pen64) {
    if (IsTab(line, i)) return (Pixels(pen64) / line.tabWidth + 1) * line.tabWidth * 64;
    const uint8_t next = i + 1 < line.length && !IsTab(line, i + 1) ? line.text[i + 1] : 0;
    return pen64 + font.advance64((uint8_t)line.text[i], next);
}

// Where each character of the line is drawn, and (last) where the line ends.
// A scaled font measures as its twin does, but each word is drawn with its
// own glyphs' spacing, stretched to the twin's width: the twin's spacing
// grown would leave the gaps the small glyphs needed between large ones.
std::vector<int> DrawnPositions(RealizedFont& font, const TextLine& line) {
    std::vector<int> at((size_t)line.length + 1);
    int pen64 = 0;
    for (int i = 0; i < line.length; ++i) {
        at[i] = Pixels(pen64);
        pen64 = PenAfter(font, line, i, pen64);
    }
    at[line.length] = Pixels(pen64);
    if (!font.twin) return at;
    for (int start = 0; start < line.length;) {
        if (line.text[start] == ' ' || line.text[start] == '\t') {
            ++start;
            continue;
        }
        int end = start;
        std::vector<int> own{0};
        while (end < line.length && line.text[end] != ' ' && line.text[end] != '\t') {
            const uint8_t ch = line.text[end],
                          next = end + 1 < line.length ? line.text[end + 1] : 0;
            own.push_back(own.back() + font.glyph(ch).advance + PairRoom(font, ch, next));
            ++end;
        }
        // A word that would have to shrink keeps its glyphs' own spacing, and
        // reaches half of what it is wider into the blanks on either side.
        const int natural = own.back(), room = at[end] - at[start];
        const int width = std::max(room, natural);
        const int from = at[start] - (width - room) / 2;
        for (int k = 0; natural > 0 && start + k < end; ++k)
            at[start + k] = from + (own[k] * width + natural / 2) / natural;
        start = end;
    }
    return at;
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
    int pen64 = 0;
    for (int i = 0; i < line.length; ++i) pen64 = PenAfter(font, line, i, pen64);
    return Pixels(pen64);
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
    const std::vector<int> at = DrawnPositions(font, line);
    for (int i = 0; i < line.length; ++i) {
        const int penX = at[i];
        const int advance = at[i + 1] - penX;
        if (!IsTab(line, i)) {
            const GlyphImage& g = font.glyph((uint8_t)line.text[i]);
            DrawGlyph(t, g, x + penX + g.left, baseline - g.top, ink);
        }
        if (font.underline || (line.underlined && line.underlined[i])) {
            FillSolid(t, x + penX, underlineRow, x + penX + advance, underlineRow + 1, ink);
        }
        if (font.strikeOut) {
            int row = baseline - font.ascent / 3;
            FillSolid(t, x + penX, row, x + penX + advance, row + 1, ink);
        }
    }
}

}  // namespace platform
