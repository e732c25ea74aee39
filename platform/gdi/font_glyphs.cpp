// Glyphs as FreeType renders them in monochrome, with the letters that carry
// a diaeresis put together anew, and the bold Windows makes of a regular face.
#include <algorithm>

#include "platform/gdi/font_face.h"
#include "platform/text/cp1252.h"

namespace platform {

namespace {

// The hinted glyph of one code point, its bits one byte a pixel.
bool RenderCode(FT_Face ft, uint32_t code, GlyphImage& g) {
    if (Fonts()->loadChar(ft, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        Fonts()->renderGlyph(ft->glyph, FT_RENDER_MODE_MONO) != 0) {
        return false;
    }
    const FT_Bitmap& bm = ft->glyph->bitmap;
    g.advance = (int)((ft->glyph->advance.x + 32) >> 6);
    g.left = ft->glyph->bitmap_left;
    g.top = ft->glyph->bitmap_top;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    g.bits.assign((size_t)g.width * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + (long)y * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[x >> 3] >> (7 - (x & 7))) & 1
                                                          : src[x] >= 128;
            g.bits[(size_t)y * g.width + x] = on ? 1 : 0;
        }
    }
    return true;
}

// The letter under the diaeresis of a cp1252 character, 0 for any other.
uint32_t DiaeresisBase(uint32_t code) {
    switch (code) {
    case 0xC4:
        return 'A';
    case 0xCB:
        return 'E';
    case 0xCF:
        return 'I';
    case 0xD6:
        return 'O';
    case 0xDC:
        return 'U';
    case 0x178:
        return 'Y';
    case 0xE4:
        return 'a';
    case 0xEB:
        return 'e';
    case 0xEF:
        return 0x131;  // the dotless i
    case 0xF6:
        return 'o';
    case 0xFC:
        return 'u';
    case 0xFF:
        return 'y';
    default:
        return 0;
    }
}

// The first and last inked column, from the pen position; false for no ink.
bool InkColumns(const GlyphImage& g, int& first, int& last) {
    first = g.width;
    last = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.bits[(size_t)y * g.width + x]) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < 0) return false;
    first += g.left;
    last += g.left;
    return true;
}

void Stamp(GlyphImage& into, const GlyphImage& part, int left, int top) {
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            if (part.bits[(size_t)y * part.width + x]) {
                int tx = left + x - into.left, ty = into.top - (top - y);
                into.bits[(size_t)ty * into.width + tx] = 1;
            }
}

// At the small sizes of dialogs the font's own umlauts come out with their
// dots run together into a bar, and at some sizes with their letter hinted
// apart from the letter alone. They are made here of the letter and the
// spacing diaeresis, each hinted on its own: the dots centred over the
// letter's ink, as high as the font's umlaut has them, a blank row below.
void ComposeDiaeresis(FT_Face ft, uint32_t base, GlyphImage& g) {
    GlyphImage letter, dots;
    int letterFirst, letterLast, dotsFirst, dotsLast;
    if (!RenderCode(ft, base, letter) || !RenderCode(ft, 0xA8, dots) ||
        !InkColumns(letter, letterFirst, letterLast) || !InkColumns(dots, dotsFirst, dotsLast))
        return;
    const int twice = letterFirst + letterLast - dotsFirst - dotsLast;
    const int dotsLeft = dots.left + (twice >= 0 ? twice / 2 : -((1 - twice) / 2));
    const int dotsTop = std::max(g.top, letter.top + 1 + dots.height);
    GlyphImage made;
    made.advance = g.advance;
    made.left = std::min(letter.left, dotsLeft);
    made.top = dotsTop;
    made.width = std::max(letter.left + letter.width, dotsLeft + dots.width) - made.left;
    made.height = made.top - std::min(letter.top - letter.height, dotsTop - dots.height);
    made.bits.assign((size_t)made.width * made.height, 0);
    Stamp(made, letter, letter.left, letter.top);
    Stamp(made, dots, dotsLeft, dotsTop);
    made.loaded = g.loaded;
    g = std::move(made);
}

// Bold the way Windows makes it of a regular face: twice, a pixel apart.
void Embolden(GlyphImage& g) {
    const int width = g.width + 1;
    std::vector<uint8_t> bits((size_t)width * g.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.bits[(size_t)y * g.width + x]) {
                bits[(size_t)y * width + x] = 1;
                bits[(size_t)y * width + x + 1] = 1;
            }
    g.bits = std::move(bits);
    g.width = width;
    if (g.advance > 0) g.advance += 1;
}

}  // namespace

void RenderGlyph(RealizedFont& font, uint8_t ch, GlyphImage& g) {
    uint32_t code = CodePointOfAnsi(ch);
    FT_Face ft = font.face->ft;
    // control characters take no room and show nothing, as in a DC
    if (code < 0x20 || (code >= 0x80 && code < 0xA0) || !RenderCode(ft, code, g)) return;
    if (uint32_t base = DiaeresisBase(code)) ComposeDiaeresis(ft, base, g);
    if (font.syntheticBold) Embolden(g);
}

}  // namespace platform
