// The protected show covers all of the X screen, however many monitors it
// spans and however it grows while the show runs, and every other screen of
// the display gets a cover of its own.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/e2e/locked_show.h"

namespace {

// "screen N size=WxH desktop_pixels=N" of the hostile client's check.
std::string ScreenLine(const std::string& report, int screen) {
    // The space after the number keeps "screen 1" from matching a line for screen 10. The first
    // match counts.
    const size_t at = report.find("screen " + std::to_string(screen) + " ");
    // A report without such a line gives "", which equals none of the expected lines, so the
    // comparison fails and the caller prints the whole report. On a last line without a newline,
    // find returns npos and substr stops at the end of the text.
    return at == std::string::npos ? "" : report.substr(at, report.find('\n', at) - at);
}

TEST(LockScreens, TwoMonitorsSideBySideAreBothCovered) {
    e2e::LockedShow lock(1600, 600);
    ASSERT_TRUE(lock.display.ok());
    // Each geometry is pixels/millimetres for width and height, then the offset. The right monitor
    // starts at x=800, where the left one ends, and 800 + 800 fills the 1600 pixels of the screen.
    // "none" ties the monitor to no output.
    ASSERT_TRUE(
        lock.display.command({"xrandr", "--setmonitor", "left", "800/200x600/150+0+0", "none"}));
    ASSERT_TRUE(
        lock.display.command({"xrandr", "--setmonitor", "right", "800/200x600/150+800+0", "none"}));
    ASSERT_TRUE(lock.start());
    const std::string report = lock.hostile({"check", e2e::kDesktopColourArg}, 10000);
    EXPECT_EQ(ScreenLine(report, 0), "screen 0 size=1600x600 desktop_pixels=0") << report;
    // AlreadyGrabbed is the X server's answer to a grab while another client holds the device.
    EXPECT_NE(report.find("keyboard=AlreadyGrabbed pointer=AlreadyGrabbed"), std::string::npos)
        << report;
    // Stars in all four quarters: the show itself spans both monitors.
    EXPECT_EQ(e2e::QuartersWithWhite(lock.display.screenshot()), 4);
    EXPECT_TRUE(lock.unlock());
}

// Xvfb's one monitor shows 800 x 600, and the X screen is `width` x `height`.
::testing::AssertionResult SmallMonitor(e2e::LockedShow& lock, const std::string& width,
                                        const std::string& height) {
    // The order matters, and && stops at the first failure: a mode must exist before the output
    // can take it, and belong to the output before it can be set. The timing is 40 MHz over 1056 x
    // 628 total pixels, about 60 Hz. --fb sizes the X screen apart from the mode, so it can be
    // larger than the monitor.
    const bool set = lock.display.command({"xrandr", "--newmode", "800x600", "40", "800", "840",
                                           "968", "1056", "600", "601", "605", "628"}) &&
                     lock.display.command({"xrandr", "--addmode", "screen", "800x600"}) &&
                     lock.display.command({"xrandr", "--output", "screen", "--mode", "800x600",
                                           "--fb", width + "x" + height});
    if (!set) return ::testing::AssertionFailure() << "xrandr could not set the monitor up";
    return ::testing::AssertionSuccess();
}

TEST(LockScreens, TheScreenBeyondItsMonitorIsCoveredAndTheShowSpansIt) {
    e2e::LockedShow lock(1024, 768);
    ASSERT_TRUE(lock.display.ok());
    ASSERT_TRUE(SmallMonitor(lock, "1024", "768"));
    ASSERT_TRUE(lock.start());
    const std::string report = lock.hostile({"check", e2e::kDesktopColourArg}, 10000);
    EXPECT_EQ(ScreenLine(report, 0), "screen 0 size=1024x768 desktop_pixels=0") << report;
    // The stars fly out of the middle of the whole screen, to all of it.
    const e2e::Image shot = lock.display.screenshot();
    int rightOfMonitor = 0;
    // Column 800 is the first one right of the monitor, which leaves 1024 - 800 = 224 columns to
    // search. One white pixel there is enough.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 800; x < shot.width; ++x) rightOfMonitor += shot.at(x, y) == e2e::kWhite;
    EXPECT_GT(rightOfMonitor, 0) << "no star beyond the monitor";
    EXPECT_TRUE(lock.unlock());
}

TEST(LockScreens, AScreenThatGrowsWhileTheShowRunsStaysCovered) {
    e2e::LockedShow lock(1024, 768);
    ASSERT_TRUE(lock.display.ok());
    // The server starts at 1024x768 and is shrunk here, which leaves it room to grow later.
    ASSERT_TRUE(SmallMonitor(lock, "800", "600"));
    // Checked before the lock starts: had the shrinking not taken effect, the later --fb would
    // change nothing and the test would prove nothing.
    ASSERT_NE(lock.hostile({"check", e2e::kDesktopColourArg}, 10000).find("size=800x600"),
              std::string::npos);
    ASSERT_TRUE(lock.start());
    // Only the X screen grows. The monitor's mode stays 800x600, so the new area lies outside it.
    ASSERT_TRUE(lock.display.command({"xrandr", "--fb", "1024x768"}));
    const int64_t grown = e2e::NowMs();
    std::string report;
    const bool covered = e2e::Poll(
        [&] {
            report = lock.hostile({"check", e2e::kDesktopColourArg}, 10000);
            // The whole line must match, so a report still giving the old 800x600 does not count
            // as covered, even with no desktop pixel in it.
            return ScreenLine(report, 0) == "screen 0 size=1024x768 desktop_pixels=0";
        },
        5000, 10);
    // Polling goes on for up to 5 s although 1 s is the limit, so a late cover fails with its
    // measured time. The time includes the last check itself.
    const int64_t took = e2e::NowMs() - grown;
    std::cout << "covered " << took << " ms after the screen grew (a check takes some ms itself)\n";
    ASSERT_TRUE(covered) << report;
    EXPECT_LE(took, 1000);
    EXPECT_NE(report.find("keyboard=AlreadyGrabbed pointer=AlreadyGrabbed"), std::string::npos)
        << report;
    EXPECT_TRUE(lock.unlock());
}

TEST(LockScreens, ASecondScreenGetsACoverThatFightsBackToo) {
    e2e::LockedShow lock(800, 600, {"-screen", "1", "640x480x24"});
    ASSERT_TRUE(lock.start());
    const std::string report = lock.hostile({"check", e2e::kDesktopColourArg}, 10000);
    EXPECT_EQ(ScreenLine(report, 0), "screen 0 size=800x600 desktop_pixels=0") << report;
    EXPECT_EQ(ScreenLine(report, 1), "screen 1 size=640x480 desktop_pixels=0") << report;
    // The three attacks run one after another against the same lock, so each meets the cover as
    // the one before left it.
    for (const char* attack : {"unmap", "move", "destroy"}) {
        const std::string attacked =
            lock.hostile({"attack", attack, "5", e2e::kDesktopColourArg}, 60000, 1);
        const size_t summary = attacked.find("worst_back_ms=");
        // Must hold before the next line, as substr throws when given npos.
        ASSERT_NE(summary, std::string::npos) << attack << ": " << attacked;
        std::cout << "second screen, " << attack << ": " << attacked.substr(summary);
        EXPECT_EQ(e2e::NumberAfter(attacked, "lost_rounds"), 0) << attack << ": " << attacked;
        EXPECT_EQ(e2e::NumberAfter(attacked, "uncovered_rounds"), 0) << attack << ": " << attacked;
        EXPECT_EQ(e2e::NumberAfter(attacked, "grabbed_rounds"), 0) << attack << ": " << attacked;
        EXPECT_LE(e2e::NumberAfter(attacked, "worst_back_ms"), 100) << attack << ": " << attacked;
    }
    EXPECT_TRUE(lock.unlock());
}

// The show runs on the screen the display names as the default, and the
// other is covered black.
TEST(LockScreens, WithTheSecondScreenAsTheDefaultBothAreCoveredToo) {
    e2e::LockedShow lock(800, 600, {"-screen", "1", "640x480x24"});
    // Set before start(), which launches the saver. In an X display name the part after the dot
    // picks the default screen.
    lock.saverScreen = ".1";
    ASSERT_TRUE(lock.start());
    const std::string report = lock.hostile({"check", e2e::kDesktopColourArg}, 10000);
    EXPECT_EQ(ScreenLine(report, 0), "screen 0 size=800x600 desktop_pixels=0") << report;
    EXPECT_EQ(ScreenLine(report, 1), "screen 1 size=640x480 desktop_pixels=0") << report;
    EXPECT_NE(report.find("keyboard=AlreadyGrabbed pointer=AlreadyGrabbed"), std::string::npos)
        << report;
    EXPECT_TRUE(lock.unlock());
}

}  // namespace
