// The trace against a replay of the show that restates its arithmetic (see
// show_replay.h): every line, on the runs the rule tests look at. A failure
// here alone, with the rule tests passing, means a trace line changed.
#include <gtest/gtest.h>

#include "tests/golden/show_replay.h"

namespace {

std::string Name(const ::testing::TestParamInfo<RunSetup>& info) { return SetupName(info.param); }

class ShowReplayTrace : public ::testing::TestWithParam<RunSetup> {};

TEST_P(ShowReplayTrace, EveryLineIsWhatTheSeededRulesPredict) {
    // Stars from the generator seeded at creation and at each tick, the speed
    // ramp of the first tick (stars 0 to 8 move by 1 to 9), the holes the logo
    // leaves, the logo, any banner, the sound step's draw.
    EXPECT_EQ(FirstDifference(CachedRun(GetParam()).lines, PredictedTrace(GetParam(), false)), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowReplayTrace, ::testing::ValuesIn(ShowSetups()), Name);

TEST(ShowReplay, SoundRunIsWhatTheSeededRulesPredict) {
    EXPECT_EQ(FirstDifference(CachedRun(SoundRun()).lines, PredictedTrace(SoundRun(), true)), "");
}

TEST(ShowReplay, BannerRunsAreWhatTheSeededRulesPredict) {
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{640, 480}, Screen{333, 211}}) {
        // A clock start whose run brings a banner soon, by the replay.
        uint32_t clock = 0;
        int start = -1;
        for (uint32_t candidate = 1000; candidate < 1000 + 200 * 50 && start < 0; candidate += 50) {
            start = PredictedBannerStart(screen.width, screen.height, candidate, 1500);
            clock = candidate;
        }
        ASSERT_GE(start, 0) << "no banner in the searched runs";
        const RunSetup setup{screen.width, screen.height, clock, start + 195, ""};
        const TraceRun& trace = CachedRun(setup);
        ASSERT_EQ(FirstBannerTick(trace), start) << screen.width << "x" << screen.height;
        EXPECT_EQ(FirstDifference(trace.lines, PredictedTrace(setup, false)), "")
            << screen.width << "x" << screen.height;
    }
}

}  // namespace
