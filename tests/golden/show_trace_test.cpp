// The saver's trace on screens of three sizes, from different clock starts,
// against what the rules of the show imply.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/golden/golden_runs.h"

namespace {

std::string Name(const ::testing::TestParamInfo<RunSetup>& info) { return SetupName(info.param); }

class ShowTrace : public ::testing::TestWithParam<RunSetup> {
protected:
    const TraceRun& run() { return CachedRun(GetParam()); }
};

TEST_P(ShowTrace, CreatesTicksEveryFiftyMillisecondsAndExitsOnTheKey) {
    const TraceRun& trace = run();
    ASSERT_EQ(trace.status, 0);
    ASSERT_TRUE(trace.createClock.has_value());
    EXPECT_EQ(*trace.createClock, GetParam().clock);
    ASSERT_EQ(trace.ticks.size(), static_cast<size_t>(GetParam().ticks));
    for (size_t k = 0; k < trace.ticks.size(); ++k)
        ASSERT_EQ(trace.ticks[k].clock, GetParam().clock + 50u * k) << "tick " << k;
    EXPECT_TRUE(trace.beforeTicks.empty()) << trace.beforeTicks.front();
    EXPECT_EQ(trace.exitCode, 0);
    for (const std::string& line : trace.lines) EXPECT_NE(line.rfind("msgbox", 0), 0u) << line;
}

TEST_P(ShowTrace, FirstTickDrawsFrameTwoAtFiveFive) {
    const TraceRun& trace = run();
    ASSERT_FALSE(trace.ticks.empty());
    const auto logo = DibsOf(trace.ticks[0], "BILD");
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].name, "BILD2");
    EXPECT_EQ(logo[0].x, 5);
    EXPECT_EQ(logo[0].y, 5);
    EXPECT_EQ(logo[0].width, ModuleSizes().logoWidth);
    EXPECT_EQ(logo[0].height, ModuleSizes().logoHeight);
}

TEST_P(ShowTrace, LogoFramesTurnOncePerThirtyTicks) {
    const TraceRun& trace = run();
    for (size_t k = 0; k < trace.ticks.size(); ++k) {
        const auto logo = DibsOf(trace.ticks[k], "BILD");
        ASSERT_EQ(logo.size(), 1u) << "tick " << k;
        // BILD2, BILD3, ... BILD30, BILD1, BILD2, ...
        EXPECT_EQ(logo[0].name, "BILD" + std::to_string((k + 1) % 30 + 1)) << "tick " << k;
    }
}

// Follows one axis of the logo: a straight line until it is beyond the
// screen, then back in from an edge at a new speed.
struct AxisWatch {
    const char* axis;
    int bound;     // screen size on this axis
    int size;      // logo size on this axis
    int maxSpeed;  // largest speed a re-entry may choose
    int place = 0;
    int speed = 5;  // the first set-up: from 0 at 5 pixels a tick
    bool reentered = false;
    int reentries = 0;

    void step(int k, int drawnAt) {
        if (reentered) {
            // The speed chosen at re-entry shows in the step after it.
            speed = drawnAt - place;
            EXPECT_GE(std::abs(speed), 1) << axis << " tick " << k;
            EXPECT_LE(std::abs(speed), maxSpeed) << axis << " tick " << k;
            EXPECT_EQ(speed > 0, place == -size)
                << axis << " tick " << k << ": entered from the wrong edge";
            reentered = false;
        } else {
            const int next = place + speed;
            if (next > bound || next < -size) {
                EXPECT_TRUE(drawnAt == -size || drawnAt == bound)
                    << axis << " tick " << k << " at " << drawnAt;
                reentered = true;
                ++reentries;
            } else {
                EXPECT_EQ(drawnAt, next) << axis << " tick " << k;
            }
        }
        place = drawnAt;
    }
};

TEST_P(ShowTrace, LogoDriftsAndComesBackAtRandomSpeeds) {
    const TraceRun& trace = run();
    const ShowSizes& sizes = ModuleSizes();
    AxisWatch horizontal{"x", GetParam().width, sizes.logoWidth, 5};
    AxisWatch vertical{"y", GetParam().height, sizes.logoHeight, 4};
    for (size_t k = 0; k < trace.ticks.size(); ++k) {
        const auto logo = DibsOf(trace.ticks[k], "BILD");
        ASSERT_EQ(logo.size(), 1u);
        horizontal.step(static_cast<int>(k), logo[0].x);
        vertical.step(static_cast<int>(k), logo[0].y);
    }
    EXPECT_GE(horizontal.reentries, 1);
    EXPECT_GE(vertical.reentries, 1);
}

TEST_P(ShowTrace, SoundOffPlaysNothing) {
    for (const TraceTick& tick : run().ticks)
        for (const std::string& line : tick.events)
            EXPECT_NE(line.rfind("sound WAVE", 0), 0u) << "tick at " << tick.clock << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowTrace, ::testing::ValuesIn(ShowSetups()), Name);

}  // namespace
