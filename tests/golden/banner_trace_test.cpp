// A banner's whole way up and down, found where the rules say one starts.
#include <gtest/gtest.h>

#include "tests/golden/golden_runs.h"

namespace {

struct BannerScreen {
    int width;
    int height;
};

class BannerTrace : public ::testing::TestWithParam<BannerScreen> {};

// Long enough for a banner to start, and to run its course, in most runs.
constexpr int kSearchTicks = 4000;

TEST_P(BannerTrace, RisesFromNearTheBottomAndSinksOutOfTheScreen) {
    const int width = GetParam().width;
    const int height = GetParam().height;
    // A clock start whose run brings a banner, found in the trace itself.
    uint32_t clock = 0;
    int first = -1;
    for (uint32_t candidate = 1000; candidate < 1000 + 20 * 50 && first < 0; candidate += 50) {
        first = FirstBannerTick(CachedRun({width, height, candidate, kSearchTicks, ""}));
        clock = candidate;
    }
    ASSERT_GE(first, 0) << "no banner in the searched runs";
    const int lastDraw = first + 192;
    const TraceRun& trace = CachedRun({width, height, clock, lastDraw + 3, ""});
    ASSERT_EQ(trace.status, 0);
    ASSERT_EQ(trace.ticks.size(), static_cast<size_t>(lastDraw + 3));
    ASSERT_EQ(FirstBannerTick(trace), first);

    // It starts when the logo, moving up, lands exactly 100 above the middle.
    const auto logoThen = DibsOf(trace.ticks[first], "BILD");
    const auto logoBefore = DibsOf(trace.ticks[first - 1], "BILD");
    ASSERT_EQ(logoThen.size(), 1u);
    ASSERT_EQ(logoBefore.size(), 1u);
    EXPECT_EQ(height / 2 - logoThen[0].y, 100);
    EXPECT_LT(logoThen[0].y, logoBefore[0].y);

    // Set at height - 100, first drawn 2 higher, up by 2 a tick to height - 242,
    // down by 2 to height + 2, drawn there once more, and then no more.
    const std::string name = DibsOf(trace.ticks[first], "TEXT")[0].name;
    int expectedY = height - 102;
    int step = -2;
    for (int k = first; k <= lastDraw; ++k) {
        const auto banner = DibsOf(trace.ticks[k], "TEXT");
        ASSERT_EQ(banner.size(), 1u) << "tick " << k;
        EXPECT_EQ(banner[0].name, name);
        EXPECT_EQ(banner[0].y, expectedY) << "tick " << k;
        EXPECT_EQ(banner[0].x, width / 2 - banner[0].width / 2);
        if (expectedY == height - 242) step = 2;
        expectedY += step;
    }
    EXPECT_EQ(DibsOf(trace.ticks[lastDraw], "TEXT")[0].y, height + 2);
    EXPECT_EQ(DibsOf(trace.ticks[first + 70], "TEXT")[0].y, height - 242);
    for (int k = lastDraw + 1; k < static_cast<int>(trace.ticks.size()); ++k)
        EXPECT_TRUE(DibsOf(trace.ticks[k], "TEXT").empty()) << "tick " << k;
}

// At 480 lines: trigger at logo y 140, banner from 378 up to 238 and down to 482.
std::string Name(const ::testing::TestParamInfo<BannerScreen>& screen) {
    return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerTrace,
                         ::testing::Values(BannerScreen{640, 480}, BannerScreen{333, 211}), Name);

}  // namespace
