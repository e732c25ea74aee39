// quorin-hack on its own X server, in a window another program made, as
// XScreenSaver's settings program makes its 320 x 240 preview: the show
// inside the window and nothing outside it, a resize followed, SIGTERM obeyed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kHack = QUORIN_HACK_EXE;
const std::string kPrograms = E2E_PROGRAM_DIR;

constexpr uint32_t kRootColour = 0x808000;    // set with xsetroot
constexpr uint32_t kParentColour = 0x336699;  // the parent window's background
constexpr int kLeft = 100, kTop = 100;        // where the parent puts its window

struct Box {
    int left, top, width, height;
    bool contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

struct Census {
    int white = 0;         // stars
    int coloured = 0;      // the logo (neither black nor white nor a background colour)
    int parent = 0;        // the parent's background still showing
    int strayOutside = 0;  // anything but the root's colour outside the box
};

// `root` and `parent`: the two backgrounds as this display shows them.
Census Count(const e2e::Image& shot, const Box& box, uint32_t root = kRootColour,
             uint32_t parent = kParentColour) {
    Census c;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.at(x, y);
            if (!box.contains(x, y)) {
                if (p != root) ++c.strayOutside;
                continue;
            }
            if (p == e2e::kWhite)
                ++c.white;
            else if (p == parent)
                ++c.parent;
            else if (p != e2e::kBlack && p != root)
                ++c.coloured;
        }
    }
    return c;
}

// The show fills the box: stars, some of the logo, none of the parent's colour left.
bool ShowFills(const e2e::Image& shot, const Box& box, uint32_t root = kRootColour,
               uint32_t parent = kParentColour) {
    const Census c = Count(shot, box, root, parent);
    return c.white >= 20 && c.coloured >= 200 && c.parent == 0 && c.strayOutside == 0;
}

std::string Describe(const e2e::Image& shot, const Box& box, uint32_t root = kRootColour,
                     uint32_t parent = kParentColour) {
    const Census c = Count(shot, box, root, parent);
    return std::to_string(c.white) + " white, " + std::to_string(c.coloured) + " coloured, " +
           std::to_string(c.parent) + " of the parent's colour inside; " +
           std::to_string(c.strayOutside) + " pixels drawn outside";
}

struct HowGiven {
    const char* name;
    bool throughEnvironment;  // XSCREENSAVER_WINDOW with -root, else -window-id
    bool sharedMemory;        // the X server offers MIT-SHM
};

class HackInGivenWindow : public ::testing::TestWithParam<HowGiven> {};

TEST_P(HackInGivenWindow, DrawsInsideFollowsAResizeAndEndsOnSigterm) {
    e2e::Display display(1024, 768, 24,
                         GetParam().sharedMemory
                             ? std::vector<std::string>{}
                             : std::vector<std::string>{"-extension", "MIT-SHM"});
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#808000"}));
    e2e::Process parent = display.run({kPrograms + "/e2eprog_hack_parent", "320", "240"});
    ASSERT_TRUE(display.waitForOutput(parent, "\n", 10000)) << "the parent made no window";
    const std::string id = std::to_string(std::stoul(display.output(parent).substr(7)));

    e2e::Process hack = GetParam().throughEnvironment
                            ? display.run({kHack, "-root"}, {{"XSCREENSAVER_WINDOW", id}})
                            : display.run({kHack, "-window-id", id});
    const Box preview{kLeft, kTop, 320, 240};
    e2e::Image shot;
    EXPECT_TRUE(display.waitForScreen([&](const e2e::Image& s) { return ShowFills(s, preview); },
                                      20000, &shot))
        << Describe(shot, preview) << "; stderr: " << display.errors(hack);

    ASSERT_TRUE(display.xdotool({"windowsize", id, "640", "480"}));
    const Box resized{kLeft, kTop, 640, 480};
    EXPECT_TRUE(display.waitForScreen([&](const e2e::Image& s) { return ShowFills(s, resized); },
                                      20000, &shot))
        << Describe(shot, resized) << "; stderr: " << display.errors(hack);
    // Stars in the part the window gained: the show was laid out anew, not just the old one kept.
    int gainedWhite = 0;
    for (int y = kTop; y < kTop + 480; ++y)
        for (int x = kLeft + 320; x < kLeft + 640; ++x) gainedWhite += shot.at(x, y) == e2e::kWhite;
    EXPECT_GE(gainedWhite, 10);
    EXPECT_TRUE(e2e::StillRunning(hack));

    const int64_t sent = e2e::NowMs();
    ASSERT_EQ(kill(hack.pid(), SIGTERM), 0);
    // How long it was last seen running: the earliest it can have ended,
    // however late this test looked again.
    int code = -1;
    int64_t running = 0;
    for (;;) {
        const int64_t looked = e2e::NowMs() - sent;
        if (hack.wait(0, &code)) break;
        ASSERT_LT(looked, 2000) << "still running after SIGTERM";
        running = looked;
        usleep(1000);
    }
    std::printf("quorin-hack ended %lld ms after SIGTERM\n", static_cast<long long>(running));
    EXPECT_LT(running, 100);
    EXPECT_EQ(code, 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Hack, HackInGivenWindow,
                         ::testing::Values(HowGiven{"WindowId", false, true},
                                           HowGiven{"XScreenSaverWindow", true, true},
                                           HowGiven{"WithoutSharedMemory", false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(HackWindowGone, EndsWhenItsWindowIsDestroyed) {
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    e2e::Process parent = display.run({kPrograms + "/e2eprog_hack_parent", "320", "240"});
    ASSERT_TRUE(display.waitForOutput(parent, "\n", 10000)) << "the parent made no window";
    const std::string id = std::to_string(std::stoul(display.output(parent).substr(7)));
    e2e::Process hack = display.run({kHack, "-window-id", id});
    ASSERT_TRUE(e2e::WaitForScreenChanges(display, 3, 20000)) << display.errors(hack);
    // The settings program closes its preview: the window goes with its owner's connection.
    parent.kill();
    int code = -1;
    ASSERT_TRUE(hack.wait(5000, &code)) << "still drawing into a window that is gone";
    EXPECT_EQ(code, 0) << display.errors(hack);
}

TEST(HackOwnWindow, StartedByHandItShowsItselfAndEndsWhenClosed) {
    e2e::Display display(1024, 768);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#808000"}));
    e2e::Process hack = display.run({kHack}, {{"XSCREENSAVER_WINDOW", ""}});
    // No window manager here: the window stays where it was made, at the top left.
    const Box own{0, 0, 640, 480};
    e2e::Image shot;
    EXPECT_TRUE(
        display.waitForScreen([&](const e2e::Image& s) { return ShowFills(s, own); }, 20000, &shot))
        << Describe(shot, own) << "; stderr: " << display.errors(hack);
    ASSERT_TRUE(display.xdotool({"search", "--name", "^Quorin$", "windowclose"}));
    int code = -1;
    ASSERT_TRUE(hack.wait(5000, &code)) << "still running after its window was closed";
    EXPECT_EQ(code, 0) << display.errors(hack);
}

TEST(HackOptions, RefusesWhatItCannotDrawIn) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok());
    struct Case {
        std::vector<std::string> argv;
        std::map<std::string, std::string> env;
        int code;
    };
    const Case cases[] = {
        {{kHack, "-window-id"}, {}, 2},                          // the id missing
        {{kHack, "-window-id", "12abc"}, {}, 2},                 // no number
        {{kHack, "-fullscreen"}, {}, 2},                         // not an option of ours
        {{kHack, "-root"}, {{"XSCREENSAVER_WINDOW", "zz"}}, 2},  // a broken hand-over
        {{kHack, "-window-id", "0x7ffffff"}, {}, 1},             // no such window
    };
    for (const Case& c : cases) {
        e2e::Process p = display.run(c.argv, c.env);
        int code = -1;
        ASSERT_TRUE(p.wait(5000, &code)) << c.argv.back();
        EXPECT_EQ(code, c.code) << c.argv.back() << ": " << display.errors(p);
        EXPECT_FALSE(display.errors(p).empty()) << c.argv.back() << " said nothing";
    }
}

// A display of 8-bit colour has no true-colour visual to draw the show in.
TEST(HackOptions, RefusesAWindowOfNoTrueColourVisual) {
    e2e::Display display(320, 240, 8);
    ASSERT_TRUE(display.ok());
    e2e::Process hack = display.run({kHack, "-root"}, {{"XSCREENSAVER_WINDOW", ""}});
    int code = -1;
    ASSERT_TRUE(hack.wait(10000, &code));
    EXPECT_EQ(code, 1);
    EXPECT_NE(display.errors(hack).find("true-colour"), std::string::npos) << display.errors(hack);
}

// Starts the parent's window and the hack in it; gives the backgrounds as
// this display shows them (a 16-bit display rounds the parent's colour).
struct HackInParent {
    e2e::Process parent, hack;
    std::string id;
    uint32_t root = 0, parentColour = 0;
};

::testing::AssertionResult StartInParent(e2e::Display& display, int width, int height,
                                         HackInParent* run) {
    if (!display.command({"xsetroot", "-solid", "#808000"}))
        return ::testing::AssertionFailure() << "xsetroot";
    run->parent = display.run(
        {kPrograms + "/e2eprog_hack_parent", std::to_string(width), std::to_string(height)});
    if (!display.waitForOutput(run->parent, "\n", 10000))
        return ::testing::AssertionFailure() << "the parent made no window";
    run->id = std::to_string(std::stoul(display.output(run->parent).substr(7)));
    const e2e::Image before = display.screenshot();
    run->root = before.at(0, 0);
    run->parentColour = before.at(kLeft + 1, kTop + 1);
    run->hack = display.run({kHack, "-window-id", run->id});
    return ::testing::AssertionSuccess();
}

struct Depth {
    const char* name;
    int depth;
    bool sharedMemory;
};

class HackOnDisplayDepth : public ::testing::TestWithParam<Depth> {};

// Drawn in our own buffer and turned into the display's pixels as it is shown.
TEST_P(HackOnDisplayDepth, DrawsStarsAndTheLogo) {
    e2e::Display display(640, 480, GetParam().depth,
                         GetParam().sharedMemory
                             ? std::vector<std::string>{}
                             : std::vector<std::string>{"-extension", "MIT-SHM"});
    ASSERT_TRUE(display.ok());
    HackInParent run;
    ASSERT_TRUE(StartInParent(display, 320, 240, &run));
    const Box preview{kLeft, kTop, 320, 240};
    e2e::Image shot;
    EXPECT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return ShowFills(s, preview, run.root, run.parentColour); },
        20000, &shot))
        << Describe(shot, preview, run.root, run.parentColour)
        << "; stderr: " << display.errors(run.hack);
    EXPECT_TRUE(e2e::StillRunning(run.hack)) << display.errors(run.hack);
}

INSTANTIATE_TEST_SUITE_P(Hack, HackOnDisplayDepth,
                         ::testing::Values(Depth{"Depth16", 16, true},
                                           Depth{"Depth16WithoutSharedMemory", 16, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// Peak resident memory of a process, in bytes (VmHWM); -1 when unknown.
long long PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Its owner grows the window far past the screen and back, again and again:
// the hack's buffer follows it only up to the root window's size, so its
// peak memory stays within a few screens' worth, and it keeps drawing.
TEST(HackWindowGrown, StaysWithinTheRootsSizeAndKeepsDrawing) {
    constexpr int kRootW = 1024, kRootH = 768;
    e2e::Display display(kRootW, kRootH);
    ASSERT_TRUE(display.ok());
    HackInParent run;
    ASSERT_TRUE(StartInParent(display, 320, 240, &run));
    const Box preview{kLeft, kTop, 320, 240};
    // What shows of the grown window: from its corner to the screen's edges.
    const Box onScreen{kLeft, kTop, kRootW - kLeft, kRootH - kTop};
    e2e::Image shot;
    ASSERT_TRUE(display.waitForScreen([&](const e2e::Image& s) { return ShowFills(s, preview); },
                                      20000, &shot))
        << Describe(shot, preview) << "; stderr: " << display.errors(run.hack);
    const long long before = PeakMemory(run.hack.pid());
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(display.xdotool({"windowsize", run.id, "16000", "16000"}));
        EXPECT_TRUE(display.waitForScreen(
            [&](const e2e::Image& s) { return ShowFills(s, onScreen); }, 20000, &shot))
            << Describe(shot, onScreen) << "; stderr: " << display.errors(run.hack);
        ASSERT_TRUE(display.xdotool({"windowsize", run.id, "320", "240"}));
        EXPECT_TRUE(display.waitForScreen(
            [&](const e2e::Image& s) { return ShowFills(s, preview); }, 20000, &shot))
            << Describe(shot, preview) << "; stderr: " << display.errors(run.hack);
    }
    ASSERT_TRUE(e2e::StillRunning(run.hack)) << display.errors(run.hack);
    // A buffer of the root's size drawn in, and one handed to the server,
    // with room for as much again: a window's worth of 16000 x 16000 would be 1 GB.
    const long long rootBytes = 4LL * kRootW * kRootH;
    const long long peak = PeakMemory(run.hack.pid());
    std::printf("quorin-hack: peak %lld kB before the resizes, %lld kB after (a root: %lld kB)\n",
                before / 1024, peak / 1024, rootBytes / 1024);
    EXPECT_LT(peak, before + 4 * rootBytes);
}

}  // namespace
