// One saver per display, whatever name the display goes by, and every running
// copy of ours counts, not only the first. A second lock says why it ends.
// (A protected start over a configure dialog, and over selections that
// another client squats on, is in lock_start.cpp: it locks.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

const std::string kProtected = "[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n";
const std::string kUnprotected = "[ScreenSaver.Quorin]\nPWProtected=0\n";

// The display's number: ":43" gives "43".
std::string Number(const e2e::Display& display) { return display.name().substr(1); }

struct NameCase {
    const char* name;
    std::string profile;
    // The second copy's DISPLAY, with N for the display's number.
    std::string secondDisplay;
};

std::string WithNumber(std::string pattern, const std::string& number) {
    const size_t at = pattern.find('N');
    return pattern.replace(at, 1, number);
}

class SecondSaver : public ::testing::TestWithParam<NameCase> {};

TEST_P(SecondSaver, UnderAnyNameOfTheDisplayEndsAtOnceAndTheFirstGoesOn) {
    const NameCase& c = GetParam();
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(display, c.profile));
    e2e::Process first = display.run({kQuorin, "/s"});
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000)) << display.errors(first);
    const std::string name = WithNumber(c.secondDisplay, Number(display));
    e2e::Process second = display.run({kQuorin, "/s"}, {{"DISPLAY", name}});
    int code = -1;
    ASSERT_TRUE(second.wait(5000, &code)) << "a second saver runs on " << name;
    EXPECT_EQ(code, 0) << display.errors(second);
    // Only a lock says so: an idle timer may start the unprotected saver often.
    const std::string said = display.errors(second);
    if (c.profile == kProtected) {
        EXPECT_NE(said.find("already covers this display"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
    } else {
        EXPECT_EQ(said, "");
    }
    EXPECT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    EXPECT_TRUE(e2e::StillRunning(first));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SecondSaver,
    ::testing::Values(NameCase{"Same", kUnprotected, ":N"},
                      NameCase{"WithScreen", kUnprotected, ":N.0"},
                      NameCase{"UnixPrefix", kUnprotected, "unix:N"},
                      NameCase{"UnixPrefixWithScreen", kUnprotected, "unix:N.0"},
                      NameCase{"ProtocolAndHost", kUnprotected, "unix/localhost:N"},
                      NameCase{"LockedFirstWithScreen", kProtected, ":N.0"},
                      NameCase{"LockedFirstUnixPrefix", kProtected, "unix:N"}),
    [](const ::testing::TestParamInfo<NameCase>& c) { return std::string(c.param.name); });

// Copies that come and go in turn: after each step, a saver started then
// either ends at once (another copy still runs) or shows.
TEST(EveryCopyCounts, ASaverWaitsForTheLastCopyNotTheFirst) {
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(display, kUnprotected));
    auto saverEndsAtOnce = [&](const std::string& why) {
        e2e::Process saver = display.run({kQuorin, "/s"}, {{"DISPLAY", "unix:" + Number(display)}});
        int code = -1;
        EXPECT_TRUE(saver.wait(5000, &code)) << "a saver runs although " << why;
        EXPECT_EQ(code, 0) << display.errors(saver);
    };
    e2e::Process a = display.run({kQuorin, "/c"});
    ASSERT_TRUE(e2e::Poll([&] { return e2e::HasVisibleWindow(display, a); }, 10000))
        << display.errors(a);
    e2e::Process b = display.run({kQuorin, "/c"}, {{"DISPLAY", display.name() + ".0"}});
    ASSERT_TRUE(e2e::Poll([&] { return e2e::HasVisibleWindow(display, b); }, 10000))
        << display.errors(b);
    saverEndsAtOnce("two configure dialogs are open");
    a.kill();
    saverEndsAtOnce("the second configure dialog is still open");
    b.kill();
    // The last copy gone, crashed or not, a saver runs again.
    e2e::Process saver = display.run({kQuorin, "/s"});
    EXPECT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000)) << display.errors(saver);
    EXPECT_TRUE(e2e::StillRunning(saver));
}

}  // namespace
