// The damage told to the compositor: every changed pixel stays inside it,
// and rectangles are joined only where that adds few unchanged pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/wayland/damage_merge.h"

namespace {

using platform::IntRect;
using platform::wayland::MergeNearby;

constexpr int kSlack = 256;

bool Inside(int x, int y, const IntRect& r) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool Covered(int x, int y, const std::vector<IntRect>& rects) {
    for (const IntRect& r : rects)
        if (Inside(x, y, r)) return true;
    return false;
}

struct Case {
    const char* name;
    std::vector<IntRect> given;
    size_t expectedCount;
};

const Case kCases[] = {
    {"AStarsOldAndNewPlaceJoin", {{100, 100, 2, 2}, {108, 104, 2, 2}}, 1},
    {"StarsAcrossTheScreenStayApart", {{10, 10, 2, 2}, {900, 700, 2, 2}}, 2},
    {"ALogoFrameAndAFarStarStayApart", {{95, 95, 175, 160}, {1000, 900, 1, 1}}, 2},
    {"TouchingRectanglesJoin", {{0, 0, 50, 10}, {50, 0, 50, 10}}, 1},
    {"EmptyOnesAreDropped", {{5, 5, 0, 3}, {7, 7, 3, 0}}, 0},
    // Nine far ones lie between them in the order given: only sorted by
    // their tops, a negative one first, do the near two meet.
    {"ARectangleAboveTheSurfaceStillMeetsItsNeighbour",
     {{10, 1, 2, 2},
      {300, 100, 1, 1},
      {1000, 400, 1, 1},
      {300, 700, 1, 1},
      {1000, 1000, 1, 1},
      {300, 1300, 1, 1},
      {1000, 1600, 1, 1},
      {300, 1900, 1, 1},
      {1000, 2200, 1, 1},
      {300, 2500, 1, 1},
      {10, -3, 2, 2}},
     10},
};

class MergeCase : public ::testing::TestWithParam<Case> {};

TEST_P(MergeCase, JoinsOnlyNearOnesAndCoversEveryPixel) {
    const Case& c = GetParam();
    const std::vector<IntRect> merged = MergeNearby(c.given, kSlack);
    EXPECT_EQ(merged.size(), c.expectedCount);
    for (const IntRect& r : c.given)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) EXPECT_TRUE(Covered(x, y, merged));
}

INSTANTIATE_TEST_SUITE_P(Damage, MergeCase, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// A starfield's frame: a few hundred scattered stars, each in its old and its
// new place. Every changed pixel is told, and what is told beyond them is at
// most the allowance for each join.
TEST(MergeNearby, AStarfieldsFrameIsToldInFewerRectanglesAtABoundedCost) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 1270), y(0, 1010), step(-12, 12), size(1, 2);
    std::vector<IntRect> given;
    for (int star = 0; star < 100; ++star) {
        const int s = size(random), px = x(random), py = y(random);
        given.push_back(IntRect{px, py, s, s});
        given.push_back(IntRect{px + step(random), py + step(random), s, s});
    }
    const std::vector<IntRect> merged = MergeNearby(given, kSlack);
    EXPECT_LT(merged.size(), given.size() * 3 / 4);
    long givenArea = 0, toldArea = 0;
    for (const IntRect& r : given) givenArea += static_cast<long>(r.width) * r.height;
    for (const IntRect& r : merged) toldArea += static_cast<long>(r.width) * r.height;
    const long joins = static_cast<long>(given.size() - merged.size());
    EXPECT_LE(toldArea, givenArea + joins * kSlack);
    for (const IntRect& r : given) EXPECT_TRUE(Covered(r.x, r.y, merged));
}

}  // namespace
