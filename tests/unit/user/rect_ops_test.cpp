// Clipping a set of rectangles to bounds given in wider coordinates, as the
// drawing targets do with a DC's origin added.
#include <gtest/gtest.h>

#include <vector>

#include "platform/user/rect_ops.h"

namespace {

using platform::rects::ClipAll;
using platform::rects::Saturated;

// Two fixed rectangles are clipped to bounds given as longs, and the result is compared with the
// expected list. Saturated first brings the bounds into the 16-bit range of RECT, and ClipAll then
// cuts the list in place, dropping rectangles with nothing left inside.
struct ClipCase {
    const char* what;
    long left, top, right, bottom;
    std::vector<RECT> expected;
};

// Order counts: the rectangles must match place by place.
bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!platform::rects::Equal(a[i], b[i])) return false;
    return true;
}

TEST(RectOps, ClipToWideBoundsKeepsWhatLiesInside) {
    const std::vector<RECT> parts = {{0, 0, 100, 50}, {200, 0, 300, 50}};
    const ClipCase cases[] = {
        {"inside both", 10, 10, 250, 40, {{10, 10, 100, 40}, {200, 10, 250, 40}}},
        {"between the two", 120, 0, 180, 50, {}},
        {"bounds past the 16-bit range", -100000, -100000, 100000, 100000, parts},
        {"right side past the range", 250, 0, 70000, 50, {{250, 0, 300, 50}}},
        {"wholly beyond the range", 40000, 0, 80000, 50, {}},
        {"wholly below the range", -80000, 0, -40000, 50, {}},
    };
    for (const ClipCase& c : cases) {
        // A fresh copy for each case, because ClipAll changes the list it is given.
        std::vector<RECT> clipped = parts;
        ClipAll(clipped, Saturated(c.left, c.top, c.right, c.bottom));
        EXPECT_TRUE(Same(clipped, c.expected)) << c.what;
    }
}

}  // namespace
