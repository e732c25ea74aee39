// The millisecond count on a real display: GetTickCount counts from the
// system's start, so each run of the show draws other random numbers.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kPrograms = E2E_PROGRAM_DIR;

// The system's uptime in milliseconds, as the kernel reports it.
uint64_t UptimeMs() {
    std::ifstream in("/proc/uptime");
    double seconds = 0;
    in >> seconds;
    return static_cast<uint64_t>(seconds * 1000);
}

class TickCount : public ::testing::TestWithParam<std::string> {};

TEST_P(TickCount, IsTheUptimeInMilliseconds) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const uint64_t before = UptimeMs();
    e2e::Process probe = display.run({kPrograms + "/e2eprog_tick_count", GetParam()});
    int code = -1;
    ASSERT_TRUE(probe.wait(10000, &code));
    const uint64_t after = UptimeMs();
    ASSERT_EQ(code, 0) << display.errors(probe);
    unsigned long ticks = 0;
    ASSERT_EQ(std::sscanf(display.output(probe).c_str(), "ticks=%lu", &ticks), 1)
        << display.output(probe);
    // Compared as the count wraps, at 2^32; a second either side allows for
    // the uptime's rounding.
    const auto lead =
        static_cast<int32_t>(static_cast<uint32_t>(ticks) - static_cast<uint32_t>(before));
    const auto lag =
        static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(ticks));
    EXPECT_GE(lead, -1000) << "ticks " << ticks << ", uptime " << before << " ms before";
    EXPECT_GE(lag, -1000) << "ticks " << ticks << ", uptime " << after << " ms after";
}

INSTANTIATE_TEST_SUITE_P(Backends, TickCount, ::testing::Values("display", "foreign"),
                         [](const ::testing::TestParamInfo<std::string>& c) { return c.param; });

// One run of the unprotected show, which the test stops and lets go on a
// tick at a time from outside.
class ShowRun {
public:
    ::testing::AssertionResult start() {
        if (!display.ok()) return ::testing::AssertionFailure() << "Xvfb did not start";
        if (!display.mouseMove(10, 10)) return ::testing::AssertionFailure() << "no pointer";
        saver = display.run({kQuorin, "/s"});
        return ::testing::AssertionSuccess();
    }
    // Stops the show once its logo is on the screen and reads where it is.
    ::testing::AssertionResult stopWithLogo() {
        const bool seen = display.waitForScreen(
            [](const e2e::Image& next) { return Logo(next).pixels > 0; }, 5000);
        if (!seen)
            return ::testing::AssertionFailure() << "no logo; stderr: " << display.errors(saver);
        kill(saver.pid(), SIGSTOP);
        look();
        return ::testing::AssertionSuccess();
    }
    // Lets the stopped show run one tick: a stop of more than an interval
    // leaves the timer due, and a due timer gives one tick at once.
    void step() {
        kill(saver.pid(), SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        kill(saver.pid(), SIGSTOP);
        look();
    }
    // How far the logo has come: it starts at the top left corner and moves
    // down and right by the same steps for its first seconds.
    int progress() const { return logo.left + logo.right + logo.top + logo.bottom; }

    e2e::Display display{640, 480};
    e2e::Process saver;
    e2e::Image shot;
    e2e::Patch logo;

private:
    static e2e::Patch Logo(const e2e::Image& image) {
        for (const e2e::Patch& patch : e2e::ColouredPatches(image))
            if (e2e::IsWholeLogo(patch)) return patch;
        return e2e::Patch{};
    }
    void look() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shot = display.screenshot();
        logo = Logo(shot);
    }
};

bool SameLogo(const e2e::Patch& a, const e2e::Patch& b) {
    return a.pixels > 0 && a.left == b.left && a.top == b.top && a.right == b.right &&
           a.bottom == b.bottom && a.pixels == b.pixels;
}

TEST(ShowRuns, StartedASecondApartDrawOtherStarsAtTheSameTick) {
    ShowRun first, second;
    ASSERT_TRUE(first.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(first.stopWithLogo());
    ASSERT_TRUE(second.stopWithLogo());
    // Some 20 ticks in, the logo is still on its way down from the top left
    // corner, which takes it 96 ticks on this screen.
    ASSERT_LT(first.logo.top, 250) << "the first run is past its first path";

    // The logo's path is the same in every run: where it stands tells the
    // tick, and the one behind catches up.
    for (int steps = 0; steps < 60 && !SameLogo(first.logo, second.logo); ++steps) {
        ASSERT_GT(first.logo.pixels, 0);
        ASSERT_GT(second.logo.pixels, 0);
        if (first.progress() < second.progress())
            first.step();
        else
            second.step();
    }
    ASSERT_TRUE(SameLogo(first.logo, second.logo)) << "the runs met at no tick";
    e2e::KeepScreenshot(first.shot, "clock-first-run");
    e2e::KeepScreenshot(second.shot, "clock-second-run");

    // The same tick of the same show, with the stars of other random numbers.
    int white = 0, shared = 0;
    for (size_t i = 0; i < first.shot.pixels.size(); ++i) {
        if (first.shot.pixels[i] != e2e::kWhite) continue;
        ++white;
        shared += second.shot.pixels[i] == e2e::kWhite;
    }
    ASSERT_GT(white, 50) << "too few stars to compare";
    EXPECT_LT(shared * 2, white) << shared << " of " << white << " star pixels in the same places";
}

}  // namespace
