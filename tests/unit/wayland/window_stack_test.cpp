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

}  // namespace
