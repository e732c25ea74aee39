/*
 * Checks what a device context may touch and what state it carries. Drawing goes through DCs with
 * different origins and clips, and lit pixels are then counted over the whole screen, so a stray
 * pixel fails a test just as a missing one does. Further tests follow damage to the presenter,
 * compare a fresh DC with the Windows defaults, and use DCs that were released or belong to no
 * window.
 */
#include "gdi_fixture.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user/window_internal.h"

namespace gdi_test {
namespace {

// Adds a bordered popup owned by the base fixture's window, and keeps its outer and client
// rectangles in screen coordinates for the tests to compare with.
class FramedWindow : public GdiTest {
protected:
    void SetUp() override {
        // Must come first: the window below takes show as its owner.
        GdiTest::SetUp();
        framed = CreateWindowEx(0, "GdiTestWindow", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 8,
                                30, 20, show, 0, 0, nullptr);
        ASSERT_NE(framed, 0);
        ASSERT_TRUE(platform::WindowScreenRect(framed, &window));
        ASSERT_TRUE(platform::ClientScreenRect(framed, &client));
        // Without a frame both rectangles would coincide, and the two kinds of DC could not be
        // told apart.
        ASSERT_LT(window.left, client.left) << "the fixture needs a frame";
        // Comes last so that the border just painted is wiped too, and the pixels counted later
        // are the test's own.
        Clear(kBlack);
    }
    HWND framed = 0;
    RECT window{}, client{};
};

TEST_F(FramedWindow, WholeWindowAndClientDCsHaveTheirOwnOrigins) {
    HDC whole = platform::GetDCClipped(framed, true, nullptr);
    HDC inner = GetDC(framed);
    PatBlt(whole, 0, 0, 1, 1, WHITENESS);
    EXPECT_EQ(At(window.left, window.top), kWhite);
    PatBlt(inner, 0, 0, 1, 1, WHITENESS);
    EXPECT_EQ(At(client.left, client.top), kWhite);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 2);

    // the client DC cannot reach the frame, the whole-window DC can
    PatBlt(whole, -50, -50, 200, 200, BLACKNESS);  // the show's DC cannot reach either
    // The fill overshoots the window on all sides, so the clip alone decides what is lit. Two
    // equal counts are needed: the first shows the client area is full, the second that nothing
    // outside it is lit.
    PatBlt(inner, -50, -50, 200, 200, WHITENESS);
    int clientArea = (client.right - client.left) * (client.bottom - client.top);
    EXPECT_EQ(Count(client.left, client.top, client.right, client.bottom, kWhite), clientArea);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), clientArea);
    // The client area is white already, so this adds the frame and the total grows to the window's
    // area.
    PatBlt(whole, -50, -50, 200, 200, WHITENESS);
    int windowArea = (window.right - window.left) * (window.bottom - window.top);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), windowArea);
    ReleaseDC(framed, whole);
    ReleaseDC(framed, inner);
}

TEST_F(FramedWindow, AScreenClipNarrowsTheDC) {
    // The clip is in screen coordinates, while FillRect below counts from the client origin. It
    // spans 3 x 2 pixels, hence the 6.
    RECT clip{(int16_t)(client.left + 2), (int16_t)(client.top + 1), (int16_t)(client.left + 5),
              (int16_t)(client.top + 3)};
    HDC dc2 = platform::GetDCClipped(framed, false, &clip);
    RECT all{-10, -10, 100, 100};
    FillRect(dc2, &all, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Count(clip.left, clip.top, clip.right, clip.bottom, kWhite), 6);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 6);
    ReleaseDC(framed, dc2);
}

TEST_F(GdiTest, WhatIsDrawnIsHandedOnToBePresented) {
    // Flushes damage left from the set-up, which would otherwise be presented along with the
    // drawing under test.
    platform::PresentDamage();
    int before = screen->presents;
    PatBlt(dc, 3, 3, 2, 2, WHITENESS);
    platform::PresentDamage();
    EXPECT_EQ(screen->presents, before + 1);
    // nothing drawn (all under a window above): nothing to present
    HWND popup = OwnedPopup(20, 20, 10, 10);
    // Showing the popup may cause damage of its own, so it is presented before the count is taken.
    platform::PresentDamage();
    before = screen->presents;
    PatBlt(dc, 22, 22, 3, 3, WHITENESS);
    platform::PresentDamage();
    EXPECT_EQ(screen->presents, before);
    DestroyWindow(popup);
}

TEST_F(GdiTest, DCStateStartsAsWindowsHasItAndIsReleased) {
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    // The setters return the previous value, so each line checks a default and leaves a changed
    // value behind. The second DC below can then prove that it does not share them.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, 0x7777), 0);

    HDC other = GetDC(show);
    EXPECT_NE(other, dc);
    EXPECT_EQ(GetBkColor(other), RGB(255, 255, 255)) << "each DC has its own state";
    EXPECT_EQ(ReleaseDC(show, other), 1);
    // A second release reports 0, and the stale handle no longer draws.
    EXPECT_EQ(ReleaseDC(show, other), 0);
    EXPECT_FALSE(PatBlt(other, 0, 0, 1, 1, WHITENESS));
    EXPECT_EQ(GetDC(0x7777), 0) << "no such window";
}

TEST_F(GdiTest, TheDCOfNoWindowMeasuresButDrawsNowhere) {
    HDC none = GetDC(0);
    ASSERT_NE(none, 0);
    SelectObject(none, platform::DialogFont());
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(none, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(LOWORD(GetTextExtent(none, "Abbrechen", 9)), 0);
    // Drawing reports success even though no pixel changes.
    EXPECT_TRUE(PatBlt(none, 0, 0, kScreenW, kScreenH, WHITENESS));
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kBlack), 0);
    ReleaseDC(0, none);
}

}  // namespace
}  // namespace gdi_test
