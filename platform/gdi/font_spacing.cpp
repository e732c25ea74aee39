// The room between two glyphs. Hinted to whole pixels at a dialog's size,
// some pairs meet ("rf", "tf": the arm of the one runs into the bar of the
// other) and read as one shape; such a pair gets a pixel more, as a bitmap
// font's designer would have given it.
#include <algorithm>

#include "platform/gdi/font_renderer.h"

namespace platform {

namespace {

// A glyph never needs more to stand clear of the next one.
constexpr int kMostRoom = 3;

// The first (or last) inked column of the row `above` pixels over the
// baseline, from the pen position; false when the row has no ink.
bool RowInk(const GlyphImage& g, int above, bool last, int& column) {
    const int y = g.top - above;
    if (y < 0 || y >= g.height) return false;
    const uint8_t* row = &g.bits[(size_t)y * g.width];
    for (int i = 0; i < g.width; ++i) {
        const int x = last ? g.width - 1 - i : i;
        if (row[x]) {
            column = g.left + x;
            return true;
        }
    }
    return false;
}

int WorkOutRoom(RealizedFont& font, uint8_t left, uint8_t right) {
    const GlyphImage& a = font.glyph(left);
    const GlyphImage& b = font.glyph(right);
    if (a.bits.empty() || b.bits.empty()) return 0;
    int room = 0;
    const int highest = std::min(a.top, b.top);
    const int lowest = std::max(a.top - a.height, b.top - b.height) + 1;
    for (int above = lowest; above <= highest; ++above) {
        int end = 0, start = 0;
        if (!RowInk(a, above, true, end) || !RowInk(b, above, false, start)) continue;
        // One blank column between them: b's first ink two columns past a's last.
        room = std::max(room, end + 2 - (a.advance + start));
    }
    return std::min(room, kMostRoom);
}

}  // namespace

int PairRoom(RealizedFont& font, uint8_t left, uint8_t right) {
    if (font.pairRoom.empty()) font.pairRoom.assign(256 * 256, -1);
    int8_t& room = font.pairRoom[left * 256 + right];
    if (room < 0) room = (int8_t)WorkOutRoom(font, left, right);
    return room;
}

}  // namespace platform
