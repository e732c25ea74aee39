// With sound switched on in control.ini, sounds start only with logo frame 3.
#include <gtest/gtest.h>

#include <array>

#include "tests/golden/golden_runs.h"

namespace {

TEST(SoundTrace, SoundsStartOnlyInTicksThatShowFrameThree) {
    const RunSetup& kSoundRun = SoundRun();
    const TraceRun& trace = CachedRun(kSoundRun);
    ASSERT_EQ(trace.status, 0);
    ASSERT_EQ(trace.ticks.size(), static_cast<size_t>(kSoundRun.ticks));
    int sounds = 0;
    for (size_t k = 0; k < trace.ticks.size(); ++k) {
        const TraceTick& tick = trace.ticks[k];
        const bool last = k + 1 == trace.ticks.size();
        for (const std::string& line : tick.events) {
            if (line.rfind("sound ", 0) != 0) continue;
            if (last && line == "sound null 0") continue;  // destruction stops the sound
            ++sounds;
            EXPECT_TRUE(line.size() == 13 && line.rfind("sound WAVE", 0) == 0 && line[10] >= '1' &&
                        line[10] <= '5' && line.compare(11, 2, " 7") == 0)
                << line;
            const auto logo = DibsOf(tick, "BILD");
            ASSERT_EQ(logo.size(), 1u);
            EXPECT_EQ(logo[0].name, "BILD3") << "tick " << k << ": " << line;
        }
    }
    // Frame 3 comes 30 times in 900 ticks, each time with a chance of 1 in 5.
    EXPECT_GE(sounds, 1);
}

// Over a long run a sound starts once in 150 ticks on average (frame 3 once
// in 30 ticks, then a chance of 1 in 5), and each of the five about as often.
TEST(SoundTrace, LongRunPlaysAboutOnceIn150TicksAndAllFiveAlike) {
    const int ticks = 12000;  // ten minutes of show: 80 sounds expected, about 16 of each
    IniFile ini("[ScreenSaver.Quorin]\nTonausgabe=1\n");
    const TraceRun trace =
        RunTrace("--ticks " + std::to_string(ticks) + " --clock 4242 --ini " + ini.path());
    ASSERT_EQ(trace.status, 0);
    ASSERT_EQ(trace.ticks.size(), static_cast<size_t>(ticks));
    std::array<int, 5> perWave{};
    int sounds = 0;
    for (const TraceTick& tick : trace.ticks)
        for (const std::string& line : tick.events)
            if (line.size() == 13 && line.rfind("sound WAVE", 0) == 0) {
                ++sounds;
                ++perWave[line[10] - '1'];
            }
    EXPECT_GE(sounds, 50);
    EXPECT_LE(sounds, 115);
    for (int n = 0; n < 5; ++n) {
        EXPECT_GE(perWave[n], 6) << "WAVE" << n + 1 << " of " << sounds;
        EXPECT_LE(perWave[n], 30) << "WAVE" << n + 1 << " of " << sounds;
    }
}

}  // namespace
