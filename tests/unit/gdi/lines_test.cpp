/*
 * Draws lines, rectangles and inverted frames on the fixture's black screen and compares the exact
 * pixels. The checks centre on which edge pixels belong to a shape, and counts over a wider area
 * catch stray ones. Pens, brushes and the current position stay in the DC from one call to the
 * next, so the order of calls within a test matters.
 */
#include "gdi_fixture.h"

namespace gdi_test {
namespace {

TEST_F(GdiTest, LineToStopsBeforeItsEndAndMovesThePosition) {
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 2, 3);
    EXPECT_TRUE(LineTo(dc, 8, 3));
    EXPECT_EQ(Count(2, 3, 8, 4, kWhite), 6);
    EXPECT_EQ(At(8, 3), kBlack);
    EXPECT_TRUE(LineTo(dc, 8, 9));  // from where the last one ended
    EXPECT_EQ(Count(8, 3, 9, 9, kWhite), 6);
    EXPECT_EQ(At(8, 9), kBlack);
    // MoveTo returns the position it replaces, x in the low word and y in the high one, which
    // shows that LineTo left it at (8, 9).
    EXPECT_EQ(MoveTo(dc, 0, 0), (DWORD)MAKELONG(8, 9));
    // backwards and diagonal lines too leave out their end point only
    MoveTo(dc, 30, 20);
    LineTo(dc, 25, 20);
    // From 30 down to 26: the start is drawn, the end at 25 is not.
    EXPECT_EQ(Count(26, 20, 31, 21, kWhite), 5);
    MoveTo(dc, 40, 10);
    LineTo(dc, 44, 14);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(40 + i, 10 + i), kWhite);
    EXPECT_EQ(At(44, 14), kBlack);
    // The sum of the four lines, so nothing else on the screen was touched.
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 6 + 6 + 5 + 4);
}

TEST_F(GdiTest, DottedPenLeavesEveryOtherPixel) {
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    SelectObject(dc, dotted);
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 5);
    LineTo(dc, 10, 5);
    // Columns 0 to 9 belong to the line and the even ones are inked; column 10 is its undrawn end.
    EXPECT_EQ(Picture(0, 5, 11, 6), "#.#.#.#.#..\n");
    // opaque: the gaps show the background colour
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    MoveTo(dc, 0, 7);
    LineTo(dc, 4, 7);
    EXPECT_EQ(At(0, 7), kWhite);
    EXPECT_EQ(At(1, 7), 0xFF0000u);
    // Takes the dotted pen out of the DC before it is deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

TEST_F(GdiTest, RectangleHasAPenOutlineAndABrushInside) {
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(Rectangle(dc, 2, 2, 7, 6));
    EXPECT_EQ(Marks(1, 1, 8, 7, kWhite),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    EXPECT_EQ(Count(3, 3, 6, 5, 0x808080), 6);
    // Right and bottom are excluded, so the shape is 5 x 4: an outline of 14 pixels around 3 x 2
    // of brush.
    EXPECT_EQ(Count(2, 2, 7, 6, kWhite), 14);
    // without a pen, the brush fills a pixel less to the right and bottom
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 20, 20, 24, 23);
    // 20 to 24 by 20 to 23 would be 4 x 3; one column and one row less leaves 3 x 2.
    EXPECT_EQ(Count(20, 20, 23, 22, kWhite), 6);
    EXPECT_EQ(CountNot(19, 19, 26, 25, kBlack), 6);
}

TEST_F(GdiTest, FrameRectInvertRectAndTheFocusRectangle) {
    RECT r{2, 2, 8, 6};
    FrameRect(dc, &r, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Picture(2, 2, 8, 6),
              "######\n"
              "#....#\n"
              "#....#\n"
              "######\n");
    InvertRect(dc, &r);
    EXPECT_EQ(Picture(2, 2, 8, 6),
              "......\n"
              ".####.\n"
              ".####.\n"
              "......\n");

    Clear(kBlack);
    RECT f{10, 10, 16, 14};
    DrawFocusRect(dc, &f);
    // Of the border pixels, those whose x + y is even are inverted, so the dots run on around the
    // corners.
    EXPECT_EQ(Picture(10, 10, 16, 14),
              "#.#.#.\n"
              ".....#\n"
              "#.....\n"
              ".#.#.#\n");
    // drawn again, it takes itself away, also over a coloured background
    DrawFocusRect(dc, &f);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 0);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    RECT back{8, 8, 20, 20};
    FillRect(dc, &back, brush);
    DrawFocusRect(dc, &f);
    EXPECT_NE(At(10, 10), 0xC0C0C0u);
    DrawFocusRect(dc, &f);
    // All 12 x 12 pixels are back to the brush's colour.
    EXPECT_EQ(Count(8, 8, 20, 20, 0xC0C0C0), 144);
    DeleteObject(brush);
}

}  // namespace
}  // namespace gdi_test
