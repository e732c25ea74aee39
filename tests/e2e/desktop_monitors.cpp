// Two RandR monitors side by side on one X screen, made with xrandr
// --setmonitor: the show covers both, and the password prompt and the
// configure dialog open whole on the monitor that holds the pointer.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

struct Monitor {
    const char* name;
    int left, right;  // columns; both monitors span all 600 rows
};
constexpr Monitor kLeft{"left", 0, 800};
constexpr Monitor kRight{"right", 800, 1600};

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "Xvfb did not start";
        // The halves leave the monitor of the whole screen in place, as on a
        // wide monitor split by hand.
        ASSERT_TRUE(
            display.command({"xrandr", "--setmonitor", kLeft.name, "800/200x600/150+0+0", "none"}));
        ASSERT_TRUE(display.command(
            {"xrandr", "--setmonitor", kRight.name, "800/200x600/150+800+0", "none"}));
    }
    // Waits for the active dialog; kept as "monitors-<what>-<monitor>".
    ::testing::AssertionResult dialogOn(const Monitor& monitor, const std::string& what,
                                        e2e::Box* box) {
        e2e::Image shot;
        if (!display.waitForScreen([&](const e2e::Image& s) { return e2e::FindDialog(s, box); },
                                   5000, &shot))
            return ::testing::AssertionFailure() << "no dialog";
        e2e::KeepScreenshot(shot, "monitors-" + what + "-" + monitor.name);
        const int middle = (box->left + box->right) / 2;
        if (box->left < monitor.left || box->right >= monitor.right ||
            std::abs(middle - (monitor.left + monitor.right) / 2) > 2 ||
            std::abs((box->top + box->bottom) / 2 - 300) > 2)
            return ::testing::AssertionFailure()
                   << "dialog at " << box->left << " - " << box->right << ", rows " << box->top
                   << " - " << box->bottom << ", not in the middle of the " << monitor.name
                   << " monitor";
        return ::testing::AssertionSuccess();
    }
    bool dialogGone() {
        return display.waitForScreen(
            [](const e2e::Image& s) {
                e2e::Box box;
                return !e2e::FindDialog(s, &box);
            },
            3000);
    }

    e2e::Display display{1600, 600};
    e2e::Process program;
};

TEST_F(TwoMonitors, PromptOpensOnTheMonitorUnderThePointer) {
    // StartShow puts the pointer on the left monitor.
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, e2e::kProtectedByAbc, &program));
    e2e::Box box;
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(dialogOn(kLeft, "prompt", &box));
    ASSERT_TRUE(display.key("Escape"));
    ASSERT_TRUE(dialogGone());

    // The move onto the right monitor is what asks for the password.
    ASSERT_TRUE(display.mouseMove(1200, 300));
    EXPECT_TRUE(dialogOn(kRight, "prompt", &box));
    // The show still covers both monitors around it.
    const e2e::Image shot = display.screenshot();
    EXPECT_GT(e2e::QuartersWithWhite(shot), 3) << "stars missing beside the prompt";
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    EXPECT_TRUE(e2e::EndsWith(display, program, 0));
}

TEST_F(TwoMonitors, ConfigureDialogOpensOnTheMonitorUnderThePointer) {
    for (const Monitor& monitor : {kRight, kLeft}) {
        SCOPED_TRACE(monitor.name);
        ASSERT_TRUE(display.mouseMove((monitor.left + monitor.right) / 2 + 50, 100));
        program = display.run({kQuorin, "/c"});
        e2e::Box box;
        EXPECT_TRUE(dialogOn(monitor, "configure", &box)) << display.errors(program);
        ASSERT_TRUE(display.key("Escape"));
        EXPECT_TRUE(e2e::EndsWith(display, program, 1));
    }
}

}  // namespace
