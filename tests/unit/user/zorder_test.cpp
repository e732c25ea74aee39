// Z-order, native windows and what of a window may be drawn on.
#include "platform/user/window_internal.h"
#include "user_fixture.h"

namespace usertest {
namespace {

class ZOrderTest : public UserTest {};

// Adds up the parts as they come, so pixels in two overlapping parts count twice. The sum is the
// covered area only when the parts are disjoint.
int Area(const std::vector<RECT>& parts) {
    int area = 0;
    for (const RECT& r : parts) area += (r.right - r.left) * (r.bottom - r.top);
    return area;
}

// Left and top edges belong to a rectangle, right and bottom ones do not: a part from 0 to 100
// covers 99 but not 100.
bool Covers(const std::vector<RECT>& parts, int x, int y) {
    for (const RECT& r : parts)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

TEST_F(ZOrderTest, AWindowAboveIsCutOutOfTheOneBelow) {
    HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
    HWND dialog = Popup(100, 100, 200, 100, 0, saver);
    auto parts = platform::VisibleRects(saver, false);
    // 307200 less 20000 leaves 287200 pixels.
    EXPECT_EQ(Area(parts), 640 * 480 - 200 * 100);
    EXPECT_FALSE(Covers(parts, 150, 150));
    // The last column before the dialog and, below, the first one after it: the dialog spans 100
    // to 300, and 300 is already outside.
    EXPECT_TRUE(Covers(parts, 99, 150));
    EXPECT_TRUE(Covers(parts, 300, 150));
    // An overlap and a gap of equal size would cancel out in the area, so every pair of parts is
    // checked too.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            RECT a = parts[i], b = parts[j];
            bool overlap =
                a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << i << " " << j;
        }
    EXPECT_EQ(Area(platform::VisibleRects(dialog, true)), 200 * 100);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(Area(platform::VisibleRects(saver, false)), 640 * 480);
}

// The covered part follows every change of the windows above, asked again
// and again for the same window as the show does each tick.
TEST_F(ZOrderTest, TheCutOutFollowsTheWindowAboveAsItMovesAndGoes) {
    HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
    EXPECT_EQ(Area(platform::VisibleRects(saver, false)), 640 * 480);
    HWND dialog = Popup(100, 100, 200, 100, 0, saver);
    EXPECT_FALSE(Covers(platform::VisibleRects(saver, false), 150, 150));
    // The dialog now spans 300 to 500 by 200 to 300, so its old place at 150,150 is free again and
    // 350,250 is covered.
    MoveWindow(dialog, 300, 200, 200, 100, FALSE);
    auto moved = platform::VisibleRects(saver, false);
    EXPECT_TRUE(Covers(moved, 150, 150));
    EXPECT_FALSE(Covers(moved, 350, 250));
    // Changes the width alone. The right edge goes from 500 to 550, which puts 520 under the
    // dialog.
    MoveWindow(dialog, 300, 200, 250, 100, FALSE);
    EXPECT_FALSE(Covers(platform::VisibleRects(saver, false), 520, 250));
    HWND second = Popup(10, 10, 20, 20, 0, saver);
    EXPECT_FALSE(Covers(platform::VisibleRects(saver, false), 15, 15));
    DestroyWindow(second);
    // With the second window destroyed and the dialog merely hidden, nothing is left to cut out.
    // Showing the dialog again must bring its cut back at the place it was moved to.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(Area(platform::VisibleRects(saver, false)), 640 * 480);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_FALSE(Covers(platform::VisibleRects(saver, false), 350, 250));
    DestroyWindow(dialog);
    EXPECT_EQ(Area(platform::VisibleRects(saver, false)), 640 * 480);
}

TEST_F(ZOrderTest, AChildIsClippedToItsParentAndUnderEarlierSiblingsWhenItAsks) {
    HWND top = Popup(0, 0, 200, 200);
    HWND first = Child(top, 0, 0, 100, 100, 1);
    // The second child runs from 50 to 250 in a parent that ends at 200, so 150 by 150 of it can
    // show.
    HWND second = Child(top, 50, 50, 200, 200, 2, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND overlapping = Child(top, 50, 50, 200, 200, 3);
    // Without WS_CLIPSIBLINGS siblings overlap, like a group box and its controls.
    EXPECT_EQ(Area(platform::VisibleRects(overlapping, false)), 150 * 150);
    auto parts = platform::VisibleRects(second, false);
    // 150 x 150 inside the parent, less the 50 x 50 corner under `first`.
    EXPECT_EQ(Area(parts), 150 * 150 - 50 * 50);
    EXPECT_FALSE(Covers(parts, 60, 60));
    // The first child keeps its whole area although later siblings lie over the same corner, as
    // the earlier sibling is the upper one.
    EXPECT_EQ(Area(platform::VisibleRects(first, false)), 100 * 100);
    // A hidden sibling cuts nothing out of the others, and has no visible part of its own.
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(Area(platform::VisibleRects(second, false)), 150 * 150);
    EXPECT_TRUE(platform::VisibleRects(first, false).empty());
}

TEST_F(ZOrderTest, OwnedWindowsStayAboveTheirOwnerAndTopmostOnesAboveAll) {
    HWND owner = Popup(0, 0, 100, 100);
    HWND owned = Popup(10, 10, 50, 50, 0, owner);
    HWND other = Popup(200, 0, 100, 100);
    HWND topmost = Popup(300, 0, 100, 100, WS_EX_TOPMOST);
    HWND later = Popup(400, 0, 50, 50);
    // Listed from the top down. A new window goes above the older ones of its kind, but `later`
    // stays under `topmost`, and `owned` directly above its owner.
    EXPECT_EQ(platform::TopLevelWindowsInZOrder(),
              (std::vector<HWND>{topmost, later, other, owned, owner}));
    // Activating the owner lifts it together with its owned window over `later` and `other`. The
    // topmost window still stays first.
    SetActiveWindow(owner);
    EXPECT_EQ(platform::TopLevelWindowsInZOrder(),
              (std::vector<HWND>{topmost, owned, owner, later, other}));
}

TEST_F(ZOrderTest, TheCoveringWindowHasItsOwnedWindowsDrawnInsideIt) {
    // Topmost and as large as the screen, this window gets the native window that grabs. Windows
    // it owns, directly or through another owned one, and their children share that native window,
    // so the count stays 1.
    HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
    platform::NativeId cover = platform::NativeWindowOf(saver);
    ASSERT_NE(cover, 0u);
    EXPECT_TRUE(screen->grabbed);
    HWND prompt = Popup(100, 100, 200, 100, 0, saver);
    HWND wrong = Popup(120, 120, 200, 100, 0, prompt);
    HWND child = Child(prompt, 5, 5, 20, 20);
    EXPECT_EQ(platform::NativeWindowOf(prompt), cover);
    EXPECT_EQ(platform::NativeWindowOf(wrong), cover);
    EXPECT_EQ(platform::NativeWindowOf(child), cover);
    EXPECT_EQ(screen->nativeWindowCount(), 1);
    // Takes the owned prompt along, and the native window and the grab must go with them.
    DestroyWindow(saver);
    EXPECT_FALSE(IsWindow(prompt));
    EXPECT_EQ(screen->nativeWindowCount(), 0);
    EXPECT_FALSE(screen->grabbed);
}

TEST_F(ZOrderTest, OrdinaryWindowsGetNativeWindowsOfTheirOwnAtTheirPlace) {
    HWND configure = Popup(100, 80, 300, 200, 0, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    // Owned as well, but its owner does not cover the screen, so it gets a native window of its
    // own.
    HWND change = Popup(150, 100, 200, 150, 0, configure);
    platform::NativeId a = platform::NativeWindowOf(configure);
    platform::NativeId b = platform::NativeWindowOf(change);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    POINT origin = platform::NativeOrigin(a);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 80);
    EXPECT_EQ(platform::NativePixels(a).width, 300);
    EXPECT_FALSE(screen->grabbed);
    MoveWindow(configure, 20, 30, 300, 200, TRUE);
    // Asks with the id from before the move: the native window is moved, not replaced by another.
    origin = platform::NativeOrigin(a);
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 30);
    ShowWindow(change, SW_HIDE);
    EXPECT_EQ(screen->nativeWindowCount(), 1);
    // Hiding gives up the native window, so the id is 0 although the window itself still exists.
    EXPECT_EQ(platform::NativeWindowOf(change), 0u);
}

TEST_F(ZOrderTest, WhatAClosedDialogUncoveredIsErasedWithTheClassBrush) {
    // The two classes differ in their background brush alone, so a pixel's colour tells which
    // window was erased there.
    RegisterRecording("Black", 0, GetStockObject(BLACK_BRUSH));
    HWND saver = CreateWindowEx(WS_EX_TOPMOST, "Black", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                0, 0, 0, nullptr);
    ASSERT_NE(saver, 0);
    RegisterRecording("White", 0, GetStockObject(WHITE_BRUSH));
    HWND dialog = CreateWindowEx(0, "White", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, saver, 0,
                                 0, nullptr);
    ASSERT_NE(dialog, 0);
    Pump();
    EXPECT_EQ(screen->screenPixel(120, 120), 0xFFFFFFu);
    EXPECT_EQ(screen->screenPixel(90, 90), 0x000000u);
    // Leaves out the first painting, so the erase and the single WM_PAINT below come from
    // uncovering.
    journal.clear();
    DestroyWindow(dialog);
    Pump();
    EXPECT_EQ(screen->screenPixel(120, 120), 0x000000u);
    const Logged* erase = Last(saver, WM_ERASEBKGND);
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(Count(saver, WM_PAINT), 1);
}

TEST_F(ZOrderTest, DrawingIsPresentedWhenTheQueueWaits) {
    RegisterRecording("White", 0, GetStockObject(WHITE_BRUSH));
    HWND w =
        CreateWindowEx(0, "White", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, 0, 0, 0, nullptr);
    ASSERT_NE(w, 0);
    HDC dc = GetDC(w);
    // Client coordinates: the black square covers 10 to 20 on the screen. So 15,15 must turn
    // black, and 25,25 keeps the white background.
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    ReleaseDC(w, dc);
    Pump();  // ends in PeekMessage finding nothing, which presents
    EXPECT_EQ(screen->screenPixel(15, 15), 0x000000u);
    EXPECT_EQ(screen->screenPixel(25, 25), 0xFFFFFFu);
}

// A starfield changes a few hundred scattered pixels a tick: what is shown
// must stay a few rectangles around them, never the whole screen between them.
TEST_F(ZOrderTest, ScatteredDrawingIsPresentedAsFewSmallRectangles) {
    RegisterRecording("Black", 0, GetStockObject(BLACK_BRUSH));
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "Black", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                            0, nullptr);
    ASSERT_NE(w, 0);
    Pump();
    // Reset after the first pump, as the opening fill of the whole screen would otherwise swamp
    // the counts for the stars.
    screen->presents = 0;
    screen->presentedPixels = 0;
    HDC dc = GetDC(w);
    // A fixed seed gives the same stars on each run, and unsigned arithmetic lets the product wrap
    // without harm.
    uint32_t seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 214013 + 2531011;
        int x = (int)((seed >> 16) % 640);
        int y = (int)((seed >> 8) % 480);
        PatBlt(dc, (int16_t)x, (int16_t)y, 2, 2, WHITENESS);
    }
    ReleaseDC(w, dc);
    Pump();
    EXPECT_GT(screen->presents, 0);
    EXPECT_LE(screen->presents, 200);
    // 200 stars of 4 pixels make at most 800, and half of that is the lower limit. The upper one
    // is 307200 / 20 = 15360, far below what one rectangle around all the stars would take.
    EXPECT_GE(screen->presentedPixels, 200 * 4 / 2);  // stars may overlap, but most are apart
    EXPECT_LT(screen->presentedPixels, 640 * 480 / 20)
        << "presented " << screen->presents << " rects";
}

}  // namespace
}  // namespace usertest
