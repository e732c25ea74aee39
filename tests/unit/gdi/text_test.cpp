/*
 * Draws and measures text, then judges it by the ink on the screen, by the sizes returned, or by
 * comparing two pictures of the same area. The fixture selects the dialog font with white
 * transparent text and keeps that font's metrics, from which the expected rows and heights are
 * worked out. Exact glyph shapes are not fixed: the checks use bounding boxes, ranges and
 * differences between two drawings. A test that draws more than once clears the screen in between,
 * since leftover ink would widen the box or change the picture.
 */
#include <algorithm>

#include "gdi_fixture.h"
#include "platform/gdi/dc_internal.h"

namespace gdi_test {
namespace {

// White text, no background, in the dialog font.
class TextTest : public GdiTest {
protected:
    // The base class must run first because it provides dc. The metrics come last, as
    // GetTextMetrics describes the font selected at that time.
    void SetUp() override {
        GdiTest::SetUp();
        SelectObject(dc, platform::DialogFont());
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        GetTextMetrics(dc, &tm);
    }

    struct Box {
        // Starts inside out, so the first inked pixel sets all four sides. If none is found, right
        // stays -1, and that is what empty() tests.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        bool empty() const { return right < 0; }
    };
    // The bounding box of all non-black pixels.
    Box Ink(int l = 0, int t = 0, int r = kScreenW, int b = kScreenH) const {
        Box box;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (At(x, y) != kBlack) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    // Right and bottom are exclusive, hence the + 1: a single pixel at x = 7 gives
                    // left 7 and right 8.
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }

    int Lines(const char* text, int width, UINT format) {
        // The rectangle starts with no height, since DT_CALCRECT fills in the bottom. The height
        // must be a whole multiple of the line height, which makes the division exact: 39 with a
        // line height of 13 is three lines.
        RECT r{0, 0, (int16_t)width, 0};
        int16_t h = DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        EXPECT_EQ(r.bottom - r.top, h) << text;
        EXPECT_EQ(h % tm.tmHeight, 0) << text;
        return h / tm.tmHeight;
    }

    TEXTMETRIC tm{};
};

TEST_F(TextTest, DialogFontHasTheEightPointMetrics) {
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 14);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    int16_t baseX = 0, baseY = 0;
    platform::FontBaseUnits(platform::DialogFont(), &baseX, &baseY);
    EXPECT_GE(baseX, 5);
    EXPECT_LE(baseX, 7);
    EXPECT_EQ(baseY, tm.tmHeight);
    EXPECT_EQ(platform::DialogFont(), platform::DialogFont());
}

TEST_F(TextTest, TextExtentAddsUpTheCharacters) {
    // "oc": two letters whose ink stands apart as it is, so nothing is added between them
    DWORD oc = GetTextExtent(dc, "oc", 2);
    EXPECT_EQ(HIWORD(oc), tm.tmHeight);
    // A text extent packs the width into the low word and the height into the high word.
    EXPECT_EQ(LOWORD(oc), LOWORD(GetTextExtent(dc, "o", 1)) + LOWORD(GetTextExtent(dc, "c", 1)));
    DWORD ab = GetTextExtent(dc, "ab", 2);
    EXPECT_GT(LOWORD(ab), 0);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "ab", 0)), 0);

    HFONT bold =
        CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, bold);
    // The escape ends after B4 because the following s is no hexadecimal digit.
    const char* caption = "Quorin\xB4s Bildschirmschoner";
    DWORD boldWidth = LOWORD(GetTextExtent(dc, caption, (int16_t)strlen(caption)));
    // The dialog font must be back before the next measurement, which is the normal-weight width
    // that the bold one has to exceed.
    SelectObject(dc, old);
    EXPECT_GT(boldWidth, LOWORD(GetTextExtent(dc, caption, (int16_t)strlen(caption))));
    DeleteObject(bold);
}

TEST_F(TextTest, CellHeightAndCharacterHeight) {
    // a positive height is the whole cell, a negative one leaves out the internal leading
    HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    HFONT character = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    TEXTMETRIC a{}, b{};
    SelectObject(dc, cell);
    GetTextMetrics(dc, &a);
    SelectObject(dc, character);
    GetTextMetrics(dc, &b);
    // Takes the last test font out of the DC, so that both can be deleted below.
    SelectObject(dc, platform::DialogFont());
    EXPECT_NEAR(a.tmHeight, 20, 1);
    EXPECT_NEAR(b.tmHeight - b.tmInternalLeading, 20, 1);
    // With the negative height the internal leading comes on top of the 20 pixels, so that cell
    // must be the taller one.
    EXPECT_GT(b.tmHeight, a.tmHeight);
    DeleteObject(cell);
    DeleteObject(character);
}

TEST_F(TextTest, GermanLettersAndTheAcuteAccentDraw) {
    // each cp1252 letter inks pixels, and the accented ones differ from their base letter
    struct {
        const char* accented;
        const char* base;
    } cases[] = {{"\xC4", "A"}, {"\xD6", "O"}, {"\xDC", "U"}, {"\xE4", "a"}, {"\xF6", "o"},
                 {"\xFC", "u"}, {"\xDF", "B"}, {"\xB4", "'"}, {"\x80", "C"}};
    for (const auto& c : cases) {
        Clear(kBlack);
        TextOut(dc, 2, 2, c.accented, 1);
        // The picture and the ink box must both be taken before the screen is cleared for the base
        // letter.
        std::string accented = Picture(0, 0, 20, 20);
        Box box = Ink();
        Clear(kBlack);
        TextOut(dc, 2, 2, c.base, 1);
        std::string base = Picture(0, 0, 20, 20);
        EXPECT_FALSE(box.empty()) << "character 0x" << std::hex << (int)(uint8_t)c.accented[0];
        EXPECT_NE(accented, base) << c.base;
    }
    // an acute accent sits high, above the middle of the cell
    Clear(kBlack);
    TextOut(dc, 2, 2, "\xB4", 1);
    // Text starts at row 2, and two more rows are allowed as slack: an ascent of 11 gives the
    // limit 2 + 5 + 2 = 9.
    EXPECT_LT(Ink().bottom, 2 + tm.tmAscent / 2 + 2);
}

TEST_F(TextTest, MnemonicPrefixUnderlinesItsLetter) {
    RECT r{2, 2, 40, (int16_t)(2 + tm.tmHeight)};
    DrawText(dc, "K", -1, &r, DT_SINGLELINE);
    std::string plain = Picture(0, 0, 40, 20);
    Clear(kBlack);
    DrawText(dc, "&K", -1, &r, DT_SINGLELINE);
    std::string underlined = Picture(0, 0, 40, 20);
    // the two differ in one row only: a line below the baseline, under the K
    int differingRows = 0, row = -1;
    for (int y = 0; y < 20; ++y) {
        // A row of the 40-pixel-wide picture takes 41 characters with its line break, so row y
        // starts at y * 41.
        if (plain.substr(y * 41, 41) != underlined.substr(y * 41, 41)) {
            ++differingRows;
            row = y;
        }
    }
    EXPECT_EQ(differingRows, 1) << plain << "\n" << underlined;
    // The cell starts at row 2, so 2 + tmAscent - 1 is the last row above the baseline, and the
    // underline must lie below it.
    EXPECT_GT(row, 2 + tm.tmAscent - 1);
    EXPECT_GE(Count(2, row, 8, row + 1, kWhite), 4);

    // "&&" is an ampersand; DT_NOPREFIX shows the '&' as it is
    Clear(kBlack);
    DrawText(dc, "a&&b", -1, &r, DT_SINGLELINE);
    std::string doubled = Picture(0, 0, 40, 20);
    Clear(kBlack);
    DrawText(dc, "a&b", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(Picture(0, 0, 40, 20), doubled);
    // Works on copies because DT_CALCRECT overwrites the rectangle. Without prefix handling the
    // ampersand is measured as a character, which makes that text the wider one.
    RECT calc = r;
    DrawText(dc, "&K", -1, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    RECT calcK = r;
    DrawText(dc, "&K", -1, &calcK, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(calc.right, calcK.right);
}

TEST_F(TextTest, WordBreakCountsLines) {
    // Two pixels more than "three" leave no room for "one two", so each word gets its own line.
    int three = LOWORD(GetTextExtent(dc, "three", 5));
    // DT_SINGLELINE ignores both the width and the line breaks. A carriage return with its line
    // feed counts as one break, an empty line in the middle counts as a line, and a break at the
    // very end opens no new one.
    struct {
        const char* text;
        int width;
        UINT format;
        int lines;
    } cases[] = {
        {"one two three", three + 2, DT_WORDBREAK, 3},
        {"one two three", 400, DT_WORDBREAK, 1},
        {"one two three", three + 2, DT_SINGLELINE, 1},
        {"a\nb", 400, DT_WORDBREAK, 2},
        {"a\r\nb", 400, 0, 2},
        {"a\n\nb", 400, DT_WORDBREAK, 3},
        {"a\n", 400, DT_WORDBREAK, 1},
        {"Kennwortschutz", 10, DT_WORDBREAK, 1},  // a word too long stays whole
        {"Kennwortschutz ab", 10, DT_WORDBREAK, 2},
        {"one   two", LOWORD(GetTextExtent(dc, "one", 3)) + 1, DT_WORDBREAK, 2},
        {"a\nb", 400, DT_SINGLELINE, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width, c.format), c.lines) << c.text;

    // and the lines land one below the other
    RECT r{0, 0, (int16_t)(three + 2), 60};
    DrawText(dc, "one two three", -1, &r, DT_WORDBREAK);
    for (int line = 0; line < 3; ++line)
        EXPECT_FALSE(Ink(0, line * tm.tmHeight, 40, (line + 1) * tm.tmHeight).empty()) << line;
    EXPECT_TRUE(Ink(0, 3 * tm.tmHeight, kScreenW, kScreenH).empty());
}

TEST_F(TextTest, CalcRectMeasuresTheWidestLine) {
    RECT r{5, 5, 200, 5};
    int16_t h = DrawText(dc, "ab\nabcd", -1, &r, DT_CALCRECT);
    EXPECT_EQ(h, 2 * tm.tmHeight);
    // The rectangle starts at 5, so the width is the difference of its sides. It comes from
    // "abcd", the longer of the two lines.
    EXPECT_EQ(r.right - r.left, LOWORD(GetTextExtent(dc, "abcd", 4)));
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 0) << "DT_CALCRECT draws nothing";
}

TEST_F(TextTest, AlignmentInTheRectangle) {
    // Exactly three lines high, so top, middle and bottom alignment each have a third of their
    // own.
    RECT r{4, 4, 60, (int16_t)(4 + 3 * tm.tmHeight)};
    DrawText(dc, "Ok", -1, &r, DT_RIGHT | DT_SINGLELINE);
    Box right = Ink();
    EXPECT_LE(right.right, 60);
    // The last glyph may leave a few blank columns inside its cell, so the ink may end up to three
    // pixels before the edge.
    EXPECT_GE(right.right, 57);
    Clear(kBlack);
    DrawText(dc, "Ok", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Box centred = Ink();
    // The middle between 4 and 60 is 32; the tolerance covers uneven blank columns on the two
    // sides of the glyphs.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 32, 2.0);
    // the cell sits in the middle, so the ink's rows lie in the middle third
    EXPECT_GE(centred.top, 4 + tm.tmHeight);
    EXPECT_LE(centred.bottom, 4 + 2 * tm.tmHeight);
    Clear(kBlack);
    DrawText(dc, "Ok", -1, &r, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    Box bottom = Ink();
    EXPECT_GE(bottom.top, 4 + 2 * tm.tmHeight);
    EXPECT_LE(bottom.left, 5);
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessTold) {
    RECT r{4, 4, 12, (int16_t)(4 + tm.tmHeight)};
    DrawText(dc, "Wide text here", -1, &r, DT_SINGLELINE);
    Box clipped = Ink();
    ASSERT_FALSE(clipped.empty());
    EXPECT_GE(clipped.left, 4);
    EXPECT_LE(clipped.right, 12);
    Clear(kBlack);
    DrawText(dc, "Wide text here", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 12);
}

TEST_F(TextTest, OpaqueModeFillsTheCellsWithTheBackgroundColour) {
    DWORD extent = GetTextExtent(dc, "ab", 2);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    TextOut(dc, 3, 3, "ab", 2);
    int w = LOWORD(extent), h = HIWORD(extent);
    // Red and white together must fill the whole cell area, so no pixel in it has a third colour.
    // The counts that follow show that glyphs were drawn and that nothing lies outside.
    EXPECT_EQ(Count(3, 3, 3 + w, 3 + h, 0xFF0000) + Count(3, 3, 3 + w, 3 + h, kWhite), w * h);
    EXPECT_GT(Count(3, 3, 3 + w, 3 + h, kWhite), 0);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), w * h);
    // transparent: the glyphs alone
    Clear(kBlack);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 3, 3, "ab", 2);
    // The background colour is still red, but transparent mode must not use it.
    EXPECT_EQ(Count(0, 0, kScreenW, kScreenH, 0xFF0000), 0);
}

TEST_F(TextTest, TabsExpandOnlyWhenAsked) {
    RECT expanded{0, 0, 300, 0}, plain{0, 0, 300, 0};
    DrawText(dc, "a\tb", -1, &expanded, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    DrawText(dc, "a\tb", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    // An unexpanded tab adds no width at all. Expanded, the b starts at or after the stop at eight
    // average characters, so with an average of 5 the right side is at least 40.
    EXPECT_EQ(plain.right, LOWORD(GetTextExtent(dc, "a", 1)) + LOWORD(GetTextExtent(dc, "b", 1)));
    EXPECT_GE(expanded.right, 8 * tm.tmAveCharWidth);
}

}  // namespace
}  // namespace gdi_test
