// Composing the core's windows into the one surface they share: each pixel
// comes from the topmost window over it, black where none is, and nothing
// outside the rectangle asked for is written (the show's present must not
// paint over a dialog's pixels it does not own).
#include <gtest/gtest.h>

#include <vector>

#include "platform/wayland/window_stack.h"

namespace {

using platform::IntRect;
using platform::wayland::ComposeRect;
using platform::wayland::ComposeRects;
using platform::wayland::StackedWindow;

constexpr int kWidth = 8;
constexpr int kHeight = 6;
constexpr uint32_t kUntouched = 0xABCDEF;

struct Filled {
    IntRect bounds;
    std::vector<uint32_t> pixels;
    Filled(IntRect b, uint32_t colour)
        : bounds(b), pixels(static_cast<size_t>(b.width) * b.height, colour) {}
    StackedWindow stacked() const { return StackedWindow{bounds, pixels.data(), bounds.width}; }
};

struct Case {
    const char* name;
    IntRect rect;
    int x, y;
    uint32_t expected;
};

// The show (1) over the whole surface, a dialog (2) above it at (2,1) 3x3,
// and a message box (3) above both at (4,2) 3x2.
const Case kCases[] = {
    {"ShowWhereNothingIsAbove", {0, 0, 8, 6}, 0, 0, 1},
    {"DialogOverTheShow", {0, 0, 8, 6}, 2, 1, 2},
    {"TopmostOverBoth", {0, 0, 8, 6}, 4, 2, 3},
    {"DialogWhereTheBoxIsNot", {0, 0, 8, 6}, 3, 3, 2},
    {"OutsideTheRectUntouched", {0, 0, 2, 2}, 3, 3, kUntouched},
    {"RectPastTheSurfaceClipped", {6, 4, 10, 10}, 7, 5, 1},
};

class ComposeCase : public ::testing::TestWithParam<Case> {};

TEST_P(ComposeCase, EachPixelFromTheTopmostWindowInsideTheRect) {
    const Filled show({0, 0, kWidth, kHeight}, 1), dialog({2, 1, 3, 3}, 2), box({4, 2, 3, 2}, 3);
    std::vector<uint32_t> surface(kWidth * kHeight, kUntouched);
    ComposeRect({show.stacked(), dialog.stacked(), box.stacked()}, GetParam().rect, surface.data(),
                kWidth, kHeight, kWidth);
    EXPECT_EQ(surface[GetParam().y * kWidth + GetParam().x], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stack, ComposeCase, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ComposeRect, BlackWhereNoWindowLies) {
    const Filled dialog({2, 1, 3, 3}, 2);
    std::vector<uint32_t> surface(kWidth * kHeight, kUntouched);
    ComposeRect({dialog.stacked()}, IntRect{0, 0, kWidth, kHeight}, surface.data(), kWidth, kHeight,
                kWidth);
    EXPECT_EQ(surface[0], 0u);
    EXPECT_EQ(surface[1 * kWidth + 2], 2u);
    EXPECT_EQ(surface[5 * kWidth + 7], 0u);
}

TEST(ComposeRect, AWindowsOwnRowsArePitchApart) {
    // A window whose rows are wider than it is: only its width is shown.
    std::vector<uint32_t> pixels = {1, 2, 9, 3, 4, 9};
    const StackedWindow window{IntRect{1, 1, 2, 2}, pixels.data(), 3};
    std::vector<uint32_t> surface(kWidth * kHeight, kUntouched);
    ComposeRect({window}, IntRect{1, 1, 3, 2}, surface.data(), kWidth, kHeight, kWidth);
    EXPECT_EQ(surface[1 * kWidth + 1], 1u);
    EXPECT_EQ(surface[1 * kWidth + 2], 2u);
    EXPECT_EQ(surface[2 * kWidth + 1], 3u);
    EXPECT_EQ(surface[2 * kWidth + 2], 4u);
    EXPECT_EQ(surface[1 * kWidth + 3], 0u);  // inside the rect, no window: black
}

// A show whose every pixel differs, so that a pixel copied from the wrong
// place or a row too many shows.
std::vector<uint32_t> Numbered(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 100 + static_cast<uint32_t>(i);
    return pixels;
}

// Many rectangles at once give the same pixels as each composed alone,
// whether the show is alone over the surface or not.
TEST(ComposeRects, SameAsEachRectComposedAlone) {
    const std::vector<uint32_t> show = Numbered(kWidth, kHeight);
    const Filled dialog({2, 1, 3, 3}, 2);
    const StackedWindow alone{IntRect{0, 0, kWidth, kHeight}, show.data(), kWidth};
    const StackedWindow shifted{IntRect{1, 0, kWidth, kHeight}, show.data(), kWidth};
    // Single pixels, two-pixel rows, a wide block, one past the surface's edge, an empty one.
    const std::vector<IntRect> rects = {{0, 0, 1, 1}, {7, 5, 1, 1}, {3, 2, 2, 2},
                                        {1, 1, 5, 3}, {6, 4, 5, 5}, {2, 2, 0, 3}};
    const std::vector<std::vector<StackedWindow>> stacks = {
        {alone}, {alone, dialog.stacked()}, {shifted}};
    for (size_t s = 0; s < stacks.size(); ++s) {
        std::vector<uint32_t> together(kWidth * kHeight, kUntouched);
        std::vector<uint32_t> oneByOne(kWidth * kHeight, kUntouched);
        ComposeRects(stacks[s], rects, together.data(), kWidth, kHeight, kWidth);
        for (const IntRect& r : rects)
            ComposeRect(stacks[s], r, oneByOne.data(), kWidth, kHeight, kWidth);
        EXPECT_EQ(together, oneByOne) << "stack " << s;
    }
}

// The show alone: its own pixels exactly inside the rectangles, nothing outside.
TEST(ComposeRects, TheShowAloneCopiesOnlyItsRectangles) {
    const std::vector<uint32_t> show = Numbered(kWidth, kHeight);
    const StackedWindow alone{IntRect{0, 0, kWidth, kHeight}, show.data(), kWidth};
    std::vector<uint32_t> surface(kWidth * kHeight, kUntouched);
    ComposeRects({alone}, {{1, 1, 1, 1}, {4, 2, 2, 2}, {6, 5, 9, 9}}, surface.data(), kWidth,
                 kHeight, kWidth);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside =
                (x == 1 && y == 1) || (x >= 4 && x < 6 && y >= 2 && y < 4) || (x >= 6 && y == 5);
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            EXPECT_EQ(surface[i], inside ? show[i] : kUntouched) << x << "," << y;
        }
}

}  // namespace
