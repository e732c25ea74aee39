// A DC taken once and held, as the show holds its DC: after every change of
// the windows, its next drawing call paints exactly what no window above covers.
#include <algorithm>
#include <functional>

#include "gdi_fixture.h"
#include "platform/pixel_tiles.h"
#include "platform/gdi/pending_fills.h"
#include "platform/user/window_internal.h"

namespace gdi_test {
namespace {

// The ground matches none of the layer colours nor the white of the held DC, so a pixel that
// should have been left alone, or should have been painted, shows up in the comparison.
constexpr uint32_t kGround = 0x123456;  // the buffer before each check
constexpr uint32_t kPainted = kWhite;   // what the held DC paints

// A window as the screen must show it: its place and the colour it was filled with.
struct Layer {
    // A pointer, not a handle: the list of steps is built before its windows exist, when a and b
    // may still be 0. Check reads the handle only after the step's change has run.
    HWND* window;
    // In screen coordinates, also for a child, with right and bottom outside the rectangle. It may
    // reach past the screen, since Check cuts it to the buffer.
    RECT screen;
    uint32_t colour;
};

struct Step {
    const char* what;
    // Runs once, before the step's check. Steps build on each other: each change starts from the
    // windows the earlier ones left, so reordering them makes the later layers wrong.
    std::function<void()> change;
    // A held window that is hidden or destroyed is left out of the list, and then its DC must
    // paint nothing at all.
    std::vector<Layer> layers;  // top first; the held DC's window among them
};

// Run takes one DC and keeps it through all steps; after each change Check rebuilds the buffer and
// paints through that same DC. A clip area left over from an earlier window arrangement would
// therefore show as wrong pixels.
class HeldDC : public GdiTest {
protected:
    // With WS_CHILD in the style, the owner is the parent and x, y count from its client area
    // instead of the screen.
    HWND Owned(HWND owner, int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
        return CreateWindowEx(0, "GdiTestWindow", "", style, (int16_t)x, (int16_t)y, (int16_t)w,
                              (int16_t)h, owner, 0, 0, nullptr);
    }

    // Writes the layers straight into the show's buffer, bottom first, so that
    // what is below is right however the DCs clip; then the held DC paints
    // everything it may, and every screen pixel is compared with the layers.
    void Check(const Step& step, HWND held, HDC heldDC) {
        // The show and the windows it owns share one native window, so this single buffer holds
        // every layer.
        platform::NativeId native = platform::NativeWindowOf(show);
        ASSERT_NE(native, 0u);
        platform::PixelBuffer buf = screen->pixels(native);
        platform::WritePendingFills();  // the windows' own small fills, before the layers go over
                                        // them
        for (int y = 0; y < buf.height; ++y)
            for (int x = 0; x < buf.width; ++x) platform::SetPixelAt(buf, x, y, kGround);
        for (auto it = step.layers.rbegin(); it != step.layers.rend(); ++it) {
            const RECT& r = it->screen;
            // Cuts the layer to the buffer: {30, 20, 70, 60} on the 64 x 48 screen is written for
            // x 30 to 63 and y 20 to 47.
            for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, buf.height); ++y)
                for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, buf.width); ++x)
                    platform::SetPixelAt(buf, x, y, it->colour);
        }
        // Far larger than the screen on every side, wherever the steps place the held window: at
        // (5, 4) it spans x -95 to 204. Only the DC's own clipping can limit what turns white.
        ASSERT_TRUE(PatBlt(heldDC, -100, -100, 300, 300, WHITENESS));

        std::string wrong;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) {
                // The layers run from the top down, so the first one that holds the point decides
                // its colour. A point in none of them must still be ground.
                uint32_t want = kGround;
                for (const Layer& l : step.layers) {
                    const RECT& r = l.screen;
                    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
                    // The colour listed for the held window is only what lies there before
                    // painting. It is never white, so a pixel the DC misses is found as well as
                    // one it paints too many.
                    want = *l.window == held ? kPainted : l.colour;
                    break;
                }
                // Stops adding to the message at 200 characters, about 25 points such as "
                // (30,20)". The test fails all the same, because the string is not empty.
                if (At(x, y) != want && wrong.size() < 200)
                    wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        EXPECT_TRUE(wrong.empty()) << step.what << ": wrong pixels at" << wrong;
    }

    // The held window must exist already, as its DC is taken before the first change. A failed
    // ASSERT inside Check ends only that check; the following steps still run.
    void Run(HWND* held, const std::vector<Step>& steps) {
        HDC heldDC = GetDC(*held);
        ASSERT_NE(heldDC, 0);
        for (const Step& step : steps) {
            step.change();
            Check(step, *held, heldDC);
        }
        ReleaseDC(*held, heldDC);
    }

    // Members, so that the layers can point at them while the steps' changes fill them in.
    // DestroyWindow does not reset them to 0.
    HWND a = 0, b = 0, c = 0;
};

// Check writes these colours into the buffer itself; the windows' own class brush is black.
constexpr uint32_t kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00;
const RECT kAll{0, 0, kScreenW, kScreenH};

// Once the show has moved to (5, 4), the screen outside {5, 4, 45, 34} belongs to no layer and
// must keep the ground colour, while the window above stays at its screen position.
TEST_F(HeldDC, TheShowNeverPaintsOverAWindowAboveWhateverItDoes) {
    Run(&show,
        {
            {"nothing above", [] {}, {{&show, kAll, 0}}},
            {"a window comes up",
             [&] { a = OwnedPopup(20, 10, 16, 12); },
             {{&a, {20, 10, 36, 22}, kGrey}, {&show, kAll, 0}}},
            {"it moves",
             [&] { MoveWindow(a, 30, 20, 16, 12, TRUE); },
             {{&a, {30, 20, 46, 32}, kGrey}, {&show, kAll, 0}}},
            {"it grows past the screen edge",
             [&] { MoveWindow(a, 30, 20, 40, 40, TRUE); },
             {{&a, {30, 20, 70, 60}, kGrey}, {&show, kAll, 0}}},
            {"it shrinks",
             [&] { MoveWindow(a, 30, 20, 4, 3, TRUE); },
             {{&a, {30, 20, 34, 23}, kGrey}, {&show, kAll, 0}}},
            {"it hides", [&] { ShowWindow(a, SW_HIDE); }, {{&show, kAll, 0}}},
            {"it is shown again",
             [&] { ShowWindow(a, SW_SHOWNORMAL); },
             {{&a, {30, 20, 34, 23}, kGrey}, {&show, kAll, 0}}},
            {"a second one comes up over it",
             [&] { b = OwnedPopup(28, 18, 10, 10); },
             {{&b, {28, 18, 38, 28}, kRed}, {&a, {30, 20, 34, 23}, kGrey}, {&show, kAll, 0}}},
            {"the first comes to the top",
             [&] { SetActiveWindow(a); },
             {{&a, {30, 20, 34, 23}, kGrey}, {&b, {28, 18, 38, 28}, kRed}, {&show, kAll, 0}}},
            {"the first is destroyed",
             [&] { DestroyWindow(a); },
             {{&b, {28, 18, 38, 28}, kRed}, {&show, kAll, 0}}},
            {"the show itself moves",
             [&] { MoveWindow(show, 5, 4, 40, 30, TRUE); },
             {{&b, {28, 18, 38, 28}, kRed}, {&show, {5, 4, 45, 34}, 0}}},
            {"the last one is destroyed", [&] { DestroyWindow(b); }, {{&show, {5, 4, 45, 34}, 0}}},
        });
}

// The held DC belongs to a window above the show, under another one.
TEST_F(HeldDC, AHeldWindowThatMovesAndRisesFollowsTheWindowsAroundIt) {
    // Both windows are made before Run, which needs a at once. The later b lies above a, and they
    // share x 25 to 29 and y 10 to 14: 25 pixels that the held DC must leave red.
    a = OwnedPopup(10, 10, 20, 20);
    b = OwnedPopup(25, 5, 10, 10);
    // The child's layers are its parent's position plus its own: (2, 2) in a window at (-6, -4) is
    // (-4, -2) on the screen, and after its move (10, 6) is (4, 2). Until a has WS_CLIPCHILDREN
    // its DC paints over the child, so a is listed above c; from then on c comes first.
    Run(&a,
        {
            {"under a neighbour",
             [] {},
             {{&b, {25, 5, 35, 15}, kRed}, {&a, {10, 10, 30, 30}, 0}, {&show, kAll, kGrey}}},
            {"it moves further under it",
             [&] { MoveWindow(a, 20, 8, 20, 20, TRUE); },
             {{&b, {25, 5, 35, 15}, kRed}, {&a, {20, 8, 40, 28}, 0}, {&show, kAll, kGrey}}},
            {"it moves partly off the screen",
             [&] { MoveWindow(a, -6, -4, 40, 20, TRUE); },
             {{&b, {25, 5, 35, 15}, kRed}, {&a, {-6, -4, 34, 16}, 0}, {&show, kAll, kGrey}}},
            {"it rises above its neighbour",
             [&] { SetActiveWindow(a); },
             {{&a, {-6, -4, 34, 16}, 0}, {&b, {25, 5, 35, 15}, kRed}, {&show, kAll, kGrey}}},
            {"a child of it comes up and is painted over",
             [&] { c = Owned(a, 2, 2, 5, 5, WS_CHILD | WS_VISIBLE); },
             {{&a, {-6, -4, 34, 16}, 0},
              {&c, {-4, -2, 1, 3}, kGreen},
              {&b, {25, 5, 35, 15}, kRed},
              {&show, kAll, kGrey}}},
            {"it clips its children from now on",
             [&] { SetWindowLong(a, GWL_STYLE, (LONG)(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN)); },
             {{&c, {-4, -2, 1, 3}, kGreen},
              {&a, {-6, -4, 34, 16}, 0},
              {&b, {25, 5, 35, 15}, kRed},
              {&show, kAll, kGrey}}},
            {"its child moves",
             [&] { MoveWindow(c, 10, 6, 5, 5, TRUE); },
             {{&c, {4, 2, 9, 7}, kGreen},
              {&a, {-6, -4, 34, 16}, 0},
              {&b, {25, 5, 35, 15}, kRed},
              {&show, kAll, kGrey}}},
            {"its child hides",
             [&] { ShowWindow(c, SW_HIDE); },
             {{&a, {-6, -4, 34, 16}, 0}, {&b, {25, 5, 35, 15}, kRed}, {&show, kAll, kGrey}}},
            {"its child is shown again",
             [&] { ShowWindow(c, SW_SHOWNORMAL); },
             {{&c, {4, 2, 9, 7}, kGreen},
              {&a, {-6, -4, 34, 16}, 0},
              {&b, {25, 5, 35, 15}, kRed},
              {&show, kAll, kGrey}}},
            {"it hides",
             [&] { ShowWindow(a, SW_HIDE); },
             {{&b, {25, 5, 35, 15}, kRed}, {&show, kAll, kGrey}}},
            {"it is shown again",
             [&] { ShowWindow(a, SW_SHOWNORMAL); },
             {{&c, {4, 2, 9, 7}, kGreen},
              {&a, {-6, -4, 34, 16}, 0},
              {&b, {25, 5, 35, 15}, kRed},
              {&show, kAll, kGrey}}},
            {"it is destroyed",
             [&] { DestroyWindow(a); },
             {{&b, {25, 5, 35, 15}, kRed}, {&show, kAll, kGrey}}},
        });
}

}  // namespace
}  // namespace gdi_test
