/*
 * Fills, inverts and sets pixels through GDI calls and checks the screen by counting pixels of a
 * given colour. Two tables drive the parameterised suites: one pairs a raster operation with the
 * pixel before and after, the other a rectangle in a child window with the screen area that must
 * turn white. Many tests count twice, once inside the target and once over the whole screen, so
 * that paint in a wrong place fails as well. Counts against black rely on the fixture handing over
 * a black screen, and a brush must leave the DC before it can be deleted.
 */
#include "gdi_fixture.h"

namespace gdi_test {
namespace {

struct RopCase {
    const char* name;
    DWORD rop;
    // Screen pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte. RGB(0x10, 0x20,
    // 0x30) is therefore the pixel 0x102030 but the COLORREF value 0x302010.
    uint32_t before;    // screen pixel before
    COLORREF brush;     // selected solid brush
    uint32_t expected;  // screen pixel after
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const RopCase& c, std::ostream* os) { *os << c.name; }

class PatBltRop : public GdiTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(PatBltRop, ChangesExactlyTheRectangle) {
    const RopCase& c = GetParam();
    ASSERT_TRUE(PatBlt(dc, 0, 0, kScreenW, kScreenH, BLACKNESS));
    // Takes the 0xRRGGBB pixel apart for RGB: 0x123456 becomes RGB(0x12, 0x34, 0x56). The first
    // shift needs no mask because the table leaves the top byte zero.
    HBRUSH before = CreateSolidBrush(RGB(c.before >> 16, (c.before >> 8) & 0xFF, c.before & 0xFF));
    RECT all{0, 0, kScreenW, kScreenH};
    FillRect(dc, &all, before);
    HBRUSH brush = CreateSolidBrush(c.brush);
    // PatBlt takes its pattern from the brush selected in the DC, whereas FillRect above was
    // handed its own.
    HGDIOBJ old = SelectObject(dc, brush);

    EXPECT_TRUE(PatBlt(dc, 5, 4, 3, 2, c.rop));
    // Width 3 and height 2 from (5, 4) cover columns 5..7 and rows 4..5, so the limits 8 and 6 are
    // exclusive and six pixels must match.
    EXPECT_EQ(Count(5, 4, 8, 6, c.expected), 6) << c.name;
    // the ring around it keeps its colour
    EXPECT_EQ(CountNot(4, 3, 9, 7, c.before) - CountNot(5, 4, 8, 6, c.before), 0) << c.name;

    // The old brush goes back first, since DeleteObject refuses a brush that is still selected.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(before);
}

// The operations work bit by bit on each channel. For patinvert, 0x0F0F0F XOR 0xFF00F0 gives
// 0xF00FFF; for patand, 0x3C3C3C AND 0xF00FFF gives 0x300C3C. Where the brush plays no part it is
// RGB(9, 9, 9), which would spoil the expected pixel if it were used.
INSTANTIATE_TEST_SUITE_P(
    Rops, PatBltRop,
    ::testing::Values(RopCase{"blackness", BLACKNESS, 0x123456, RGB(9, 9, 9), 0x000000},
                      RopCase{"whiteness", WHITENESS, 0x123456, RGB(9, 9, 9), 0xFFFFFF},
                      RopCase{"patcopy", PATCOPY, 0x123456, RGB(0x10, 0x20, 0x30), 0x102030},
                      RopCase{"patinvert", PATINVERT, 0x0F0F0F, RGB(0xFF, 0x00, 0xF0), 0xF00FFF},
                      RopCase{"dstinvert", DSTINVERT, 0x123456, RGB(9, 9, 9), 0xEDCBA9},
                      // pattern AND destination, through the general path
                      RopCase{"patand", 0x00A000C9, 0x3C3C3C, RGB(0xF0, 0x0F, 0xFF), 0x300C3C}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GdiTest, PatBltNegativeExtentsReachBackFromThePixelAfterTheStart) {
    // The start pixel itself is painted, as the last one of the run: the left edge is 10 + 1 - 3 =
    // 8 and the top is 5 + 1 - 2 = 4.
    ASSERT_TRUE(PatBlt(dc, 10, 5, -3, -2, WHITENESS));
    // columns 8..10, rows 4..5
    EXPECT_EQ(Count(8, 4, 11, 6, kWhite), 6);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 6) << Picture(5, 2, 14, 8);
}

TEST_F(GdiTest, PatBltRefusesARopThatNeedsASource) {
    // PatBlt has no source DC to copy from, so it must return FALSE and leave every pixel alone.
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, 0x00CC0020 /* SRCCOPY */));
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 0);
}

TEST_F(GdiTest, PatBltWithTheNullBrushPaintsNothing) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // A null brush is still a success: the call returns TRUE although no pixel changes, unlike the
    // refused operation above.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(CountNot(0, 0, 8, 8, kBlack), 0);
}

struct EdgeCase {
    const char* name;
    int x, y, w, h;                // in the child's client coordinates
    // Right and bottom are exclusive. In the case "left", x = -5 and w = 8 cover client columns
    // -5..2; the window keeps 0..2, which is 8..10 on the screen, hence left 8 and right 11.
    int left, top, right, bottom;  // what must turn white, screen coordinates
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// A child at (8, 6), 20 x 10: drawing is cut at each of its edges.
class ClipAtEdges : public GdiTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ClipAtEdges, PaintsOnlyInsideTheWindow) {
    const EdgeCase& c = GetParam();
    HWND child = Child(8, 6, 20, 10);
    ASSERT_NE(child, 0);
    HDC cdc = GetDC(child);
    ASSERT_TRUE(PatBlt(cdc, (int16_t)c.x, (int16_t)c.y, (int16_t)c.w, (int16_t)c.h, WHITENESS));
    // The case "outside" has an empty rectangle, so its area is 0 and both counts below must be 0.
    int area = (c.right - c.left) * (c.bottom - c.top);
    EXPECT_EQ(Count(c.left, c.top, c.right, c.bottom, kWhite), area) << c.name;
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), area) << c.name << "\n"
                                                                << Picture(0, 0, 40, 24);
    ReleaseDC(child, cdc);
}

// In "right", 17 + 10 = 27 is cut at the width 20, which leaves three columns from 8 + 17 = 25. In
// "bottom", 8 + 9 = 17 is cut at the height 10, which leaves two rows from 6 + 8 = 14.
INSTANTIATE_TEST_SUITE_P(Edges, ClipAtEdges,
                         ::testing::Values(EdgeCase{"left", -5, 2, 8, 3, 8, 8, 11, 11},
                                           EdgeCase{"top", 4, -3, 2, 5, 12, 6, 14, 8},
                                           EdgeCase{"right", 17, 1, 10, 2, 25, 7, 28, 9},
                                           EdgeCase{"bottom", 0, 8, 3, 9, 8, 14, 11, 16},
                                           EdgeCase{"all four", -100, -100, 300, 300, 8, 6, 28, 16},
                                           EdgeCase{"outside", 25, 0, 5, 5, 0, 0, 0, 0}),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "all four" becomes "all_four".
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(GdiTest, TheScreenEdgesClip) {
    ASSERT_TRUE(PatBlt(dc, -4, -4, 8, 8, WHITENESS));
    // Only two columns and three rows of this 10 x 10 square lie on the screen, so 6 pixels join
    // the 16 from the top left corner.
    ASSERT_TRUE(PatBlt(dc, kScreenW - 2, kScreenH - 3, 10, 10, WHITENESS));
    EXPECT_EQ(Count(0, 0, 4, 4, kWhite), 16);
    EXPECT_EQ(Count(kScreenW - 2, kScreenH - 3, kScreenW, kScreenH, kWhite), 6);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 22);
}

TEST_F(GdiTest, AWindowAboveIsNeverPaintedOver) {
    // The DC was taken before the popup came up, as the show holds its DC.
    HWND popup = OwnedPopup(20, 10, 16, 12);
    ASSERT_NE(popup, 0);
    HDC pdc = GetDC(popup);
    RECT inside{0, 0, 16, 12};
    // Grey differs from both the white and the red drawn below, so either call reaching into the
    // popup would lower the count.
    FillRect(pdc, &inside, GetStockObject(GRAY_BRUSH));
    ASSERT_EQ(Count(20, 10, 36, 22, 0x808080), 16 * 12);

    ASSERT_TRUE(PatBlt(dc, 0, 0, kScreenW, kScreenH, WHITENESS));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, kScreenW, kScreenH};
    FillRect(dc, &all, red);
    EXPECT_EQ(Count(20, 10, 36, 22, 0x808080), 16 * 12) << "the popup keeps its pixels";
    // The popup covers columns 20..35 and rows 10..21. These three pixels touch it from the left,
    // the right and below, and show that the cut is no wider than the popup.
    EXPECT_EQ(At(19, 10), 0xFF0000u);
    EXPECT_EQ(At(36, 21), 0xFF0000u);
    EXPECT_EQ(At(25, 22), 0xFF0000u);

    // Once it is gone, the same DC reaches that place again.
    ReleaseDC(popup, pdc);
    DestroyWindow(popup);
    ASSERT_TRUE(PatBlt(dc, 0, 0, kScreenW, kScreenH, WHITENESS));
    EXPECT_EQ(Count(20, 10, 36, 22, kWhite), 16 * 12);
    DeleteObject(red);
}

TEST_F(GdiTest, ADCOfADestroyedWindowDrawsNothing) {
    HWND child = Child(0, 0, 10, 10);
    HDC cdc = GetDC(child);
    DestroyWindow(child);
    // The child sat in the screen's corner, so drawing that still went through its stale DC would
    // show up there.
    PatBlt(cdc, 0, 0, 10, 10, WHITENESS);
    RECT r{0, 0, 10, 10};
    FillRect(cdc, &r, GetStockObject(WHITE_BRUSH));
    TextOut(cdc, 0, 0, "x", 1);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 0);
    ReleaseDC(child, cdc);
}

TEST_F(GdiTest, StockBrushesHaveTheirGreys) {
    struct {
        int stock;
        uint32_t pixel;
    } cases[] = {{WHITE_BRUSH, 0xFFFFFF},
                 {LTGRAY_BRUSH, 0xC0C0C0},
                 {GRAY_BRUSH, 0x808080},
                 {DKGRAY_BRUSH, 0x404040},
                 {BLACK_BRUSH, 0x000000}};
    // On white, the darker brushes must really paint to pass, and the null brush further down must
    // leave the white standing.
    Clear(kWhite);
    int x = 0;
    for (const auto& c : cases) {
        RECT r{(int16_t)x, 0, (int16_t)(x + 4), 4};
        EXPECT_EQ(FillRect(dc, &r, GetStockObject((int16_t)c.stock)), 1);
        EXPECT_EQ(Count(x, 0, x + 4, 4, c.pixel), 16) << "stock brush " << c.stock;
        x += 4;
    }
    RECT r{0, 10, 8, 18};
    FillRect(dc, &r, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(Count(0, 10, 8, 18, kWhite), 64);
}

TEST_F(GdiTest, DeletingAStockObjectDoesNothing) {
    for (int stock :
         {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
          BLACK_PEN, NULL_PEN, SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ o = GetStockObject((int16_t)stock);
        ASSERT_NE(o, 0) << stock;
        // Deleting reports success, yet the handle must stay valid and the next request must
        // return the same one.
        EXPECT_TRUE(DeleteObject(o)) << stock;
        EXPECT_EQ(GetStockObject((int16_t)stock), o);
    }
    RECT r{0, 0, 4, 4};
    FillRect(dc, &r, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Count(0, 0, 4, 4, kWhite), 16);
}

TEST_F(GdiTest, ObjectsSelectedIntoADCAreNotFreed) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
    // A selected brush is refused and stays usable, as the PatBlt below shows. Once deselected it
    // can be deleted, but only once: the second attempt returns FALSE.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 2, PATCOPY));
    EXPECT_EQ(At(0, 0), 0x010203u);
    EXPECT_EQ(SelectObject(dc, old), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
}

TEST_F(GdiTest, SetAndGetPixel) {
    EXPECT_EQ(SetPixel(dc, 3, 4, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(At(3, 4), 0x0A141Eu);
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(10, 20, 30));
    // Outside the screen both calls answer 0xFFFFFFFF, which no RGB colour can equal because RGB
    // leaves the top byte zero.
    EXPECT_EQ(GetPixel(dc, -1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(dc, kScreenW, 0, RGB(1, 1, 1)), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace gdi_test
