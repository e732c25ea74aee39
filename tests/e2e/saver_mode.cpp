// The real program in saver mode on its own X server: what the show puts on
// the screen, which input ends it and how, and how it gets on with other
// copies of itself and with other programs' windows.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kPrograms = E2E_PROGRAM_DIR;

// Where the pointer rests when the show starts.
constexpr int kStartX = 300, kStartY = 300;

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

struct Size {
    int width, height;
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// One display with the saver running on it, the pointer at the start place.
class SaverRun {
public:
    explicit SaverRun(Size size = {1280, 1024}) : display(size.width, size.height) {}

    // Starts `quorin /s` and waits for stars and logo.
    ::testing::AssertionResult start() {
        if (!display.ok()) return ::testing::AssertionFailure() << "Xvfb did not start";
        if (!display.mouseMove(kStartX, kStartY))
            return ::testing::AssertionFailure() << "xdotool could not place the pointer";
        saver = display.run({kQuorin, "/s"});
        e2e::Image shot;
        if (!display.waitForScreen(e2e::LooksLikeShow, 20000, &shot))
            return ::testing::AssertionFailure()
                   << "no show on the screen: " << shot.count(e2e::kWhite) << " white pixels in "
                   << e2e::QuartersWithWhite(shot) << " quarters, "
                   << e2e::ColouredPatches(shot).size() << " coloured patches; running "
                   << e2e::StillRunning(saver) << "; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }

    // Proof that the saver is alive: still running and still drawing.
    ::testing::AssertionResult stillShowing() {
        if (!e2e::StillRunning(saver)) return ::testing::AssertionFailure() << "the saver ended";
        if (!e2e::WaitForScreenChanges(display, 2, 5000))
            return ::testing::AssertionFailure() << "the show stopped drawing";
        if (!e2e::StillRunning(saver)) return ::testing::AssertionFailure() << "the saver ended";
        return ::testing::AssertionSuccess();
    }

    // The saver must be gone within a second of the input, with exit code 0.
    ::testing::AssertionResult endsAtOnce() {
        int code = -1;
        const int64_t since = e2e::NowMs();
        if (!saver.wait(1000, &code))
            return ::testing::AssertionFailure() << "still running a second after the input";
        if (code != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << code << " after " << e2e::NowMs() - since
                   << " ms; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }

    e2e::Display display;
    e2e::Process saver;
};

class SaverOnScreen : public ::testing::TestWithParam<Size> {};

int WhiteAbove(const e2e::Image& image, int rows) {
    int white = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < image.width; ++x) white += (image.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return white;
}

TEST_P(SaverOnScreen, ShowsMovingStarsAndTheLogoUntilAKey) {
    SaverRun run(GetParam());
    ASSERT_TRUE(run.start());
    const e2e::Image before = run.display.screenshot();
    ASSERT_EQ(before.width, GetParam().width);
    ASSERT_EQ(before.height, GetParam().height);
    ASSERT_TRUE(e2e::WaitForScreenChanges(run.display, 2, 5000));
    const e2e::Image after = run.display.screenshot();
    // The banner, which also holds white, never rises into the upper half.
    EXPECT_GT(e2e::WhiteGone(before, after, before.height / 2), 10)
        << "the stars in the upper half stood still";
    // A star moves on every tick: where its old place were not shown black
    // again, the white would pile up, some hundred pixels a second.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const e2e::Image later = run.display.screenshot();
    EXPECT_LT(WhiteAbove(later, later.height / 2), 3 * WhiteAbove(after, after.height / 2) + 50)
        << "stars left white behind";
    ASSERT_TRUE(run.display.key("space"));
    EXPECT_TRUE(run.endsAtOnce());
}

std::string SizeName(const ::testing::TestParamInfo<Size>& size) {
    return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, SaverOnScreen,
                         // The last one's pixels are too many for one buffer: tiles.
                         ::testing::Values(Size{1280, 1024}, Size{803, 601}, Size{2600, 1700}),
                         SizeName);

struct Trigger {
    const char* name;
    std::vector<std::string> xdotool;
};

void PrintTo(const Trigger& trigger, std::ostream* out) { *out << trigger.name; }

class SaverTrigger : public ::testing::TestWithParam<Trigger> {};

TEST_P(SaverTrigger, EndsTheShowWithExitCodeZero) {
    SaverRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.display.xdotool(GetParam().xdotool));
    EXPECT_TRUE(run.endsAtOnce());
}

INSTANTIATE_TEST_SUITE_P(Input, SaverTrigger,
                         ::testing::Values(Trigger{"Letter", {"key", "--clearmodifiers", "a"}},
                                           Trigger{"ShiftAlone",
                                                   {"key", "--clearmodifiers", "shift"}},
                                           Trigger{"AltKey", {"key", "--clearmodifiers", "alt+x"}},
                                           Trigger{"LeftButton", {"click", "1"}},
                                           Trigger{"MiddleButton", {"click", "2"}},
                                           Trigger{"RightButton", {"click", "3"}}),
                         CaseName<Trigger>);

// Pointer places relative to where it rested at the start (dx, dy).
struct Step {
    int dx, dy;
};

struct PointerPath {
    const char* name;
    std::vector<Step> steps;  // the last one ends the show, none before it does
};

void PrintTo(const PointerPath& path, std::ostream* out) {
    for (const Step& s : path.steps) *out << "(" << s.dx << "," << s.dy << ")";
}

class SaverPointer : public ::testing::TestWithParam<PointerPath> {};

// The origin is the place of the first motion the show sees: the rest place
// when the platform reports one at the start, else the first move, (1, 1).
// Every step lies right of and not below the rest place, so its city-block
// distance is the same from both; the paths hold whichever it is.
TEST_P(SaverPointer, FourPixelsAwayFromTheOriginEndTheShowAndThreeDoNot) {
    SaverRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.display.mouseMove(kStartX + 1, kStartY + 1));
    ASSERT_TRUE(run.stillShowing()) << "a move of two pixels";
    const std::vector<Step>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        ASSERT_TRUE(run.display.mouseMove(kStartX + s.dx, kStartY + s.dy));
        if (i + 1 < steps.size())
            ASSERT_TRUE(run.stillShowing()) << "pointer at " << s.dx << "," << s.dy;
        else
            EXPECT_TRUE(run.endsAtOnce()) << "pointer at " << s.dx << "," << s.dy;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SaverPointer,
    ::testing::Values(PointerPath{"ThreeByZeroThenFourByZero", {{3, 0}, {4, 0}}},
                      PointerPath{"TwoByOneThenThreeByOne", {{2, -1}, {3, -1}}},
                      PointerPath{"OnePixelAtATime", {{1, 0}, {2, 0}, {3, 0}, {3, -1}}},
                      PointerPath{"ThreeAwayThenBackThenFourAway", {{3, 0}, {1, 0}, {1, -3}}}),
    CaseName<PointerPath>);

TEST(SaverCopies, ASecondSaverEndsAtOnceAndTheFirstGoesOn) {
    SaverRun run;
    ASSERT_TRUE(run.start());
    e2e::Process second = run.display.run({kQuorin, "/s"});
    int code = -1;
    ASSERT_TRUE(second.wait(5000, &code)) << "the second copy kept running";
    EXPECT_EQ(code, 0) << run.display.errors(second);
    EXPECT_TRUE(run.stillShowing());
    ASSERT_TRUE(run.display.key("a"));
    EXPECT_TRUE(run.endsAtOnce());
}

TEST(SaverCopies, ConfigureModeOpensItsDialogWhileASaverRuns) {
    SaverRun run;
    ASSERT_TRUE(run.start());
    e2e::Process configure = run.display.run({kQuorin, "/c"});
    EXPECT_TRUE(e2e::Poll([&] { return e2e::HasVisibleWindow(run.display, configure); }, 10000))
        << "no configure dialog; running " << e2e::StillRunning(configure)
        << "; stderr: " << run.display.errors(configure);
    EXPECT_TRUE(e2e::StillRunning(configure));
    EXPECT_TRUE(run.stillShowing());
    configure.kill();
    // The dialog's window coming and going is no input: the saver still ends on a key.
    ASSERT_TRUE(run.display.key("a"));
    EXPECT_TRUE(run.endsAtOnce());
}

TEST(SaverCovering, StaysAboveWindowsOfOtherPrograms) {
    constexpr uint32_t kGreen = 0x00FF00, kMagenta = 0xFF00FF;  // in no bitmap of the show
    SaverRun run;
    ASSERT_TRUE(run.display.ok());
    e2e::Process before = run.display.run(
        {kPrograms + "/e2eprog_plain_window", "100", "100", "300", "200", "0x00FF00"});
    ASSERT_TRUE(run.display.waitForScreen(
        [&](const e2e::Image& s) { return s.at(250, 200) == kGreen; }, 10000));
    ASSERT_TRUE(run.start());
    e2e::Image shot;
    EXPECT_TRUE(run.display.waitForScreen([&](const e2e::Image& s) { return s.count(kGreen) == 0; },
                                          5000, &shot))
        << shot.count(kGreen) << " pixels of the earlier window show";

    e2e::Process after = run.display.run(
        {kPrograms + "/e2eprog_plain_window", "500", "400", "300", "200", "0xFF00FF"});
    ASSERT_TRUE(run.display.waitForOutput(after, "mapped", 10000));
    EXPECT_TRUE(run.display.waitForScreen(
        [&](const e2e::Image& s) {
            return s.count(kMagenta) == 0 && s.count(kGreen) == 0 && e2e::LooksLikeShow(s);
        },
        5000, &shot))
        << shot.count(kMagenta) << " pixels of the later window show";
    EXPECT_TRUE(run.stillShowing());
    ASSERT_TRUE(run.display.key("a"));
    EXPECT_TRUE(run.endsAtOnce());
}

}  // namespace
