// A protected start on a headless sway that offers no session lock: whether
// reached as a Wayland client or through XWayland, the program refuses at
// once, in one line on stderr, and leaves the desktop as it was, so nothing
// runs behind a black screen that only looks locked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

bool AllBackground(const e2e::Image& shot) {
    return shot.count(e2e::kSwayBackground) == shot.width * shot.height;
}

class WaylandRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        if (sway.globals().find("ext_session_lock_manager_v1") != std::string::npos)
            GTEST_SKIP()
                << "this sway offers the session lock; the refusal needs one that does not";
        ASSERT_TRUE(sway.writeControlIni("[ScreenSaver.Quorin]\nPWProtected=1\n"));
        display = sway.startXWayland();
        ASSERT_FALSE(display.empty()) << "XWayland did not start";
    }

    e2e::Sway sway;
    std::string display;
};

struct Reach {
    const char* name;
    bool wayland;  // WAYLAND_DISPLAY set
    bool x11;      // DISPLAY set, to the XWayland server
    const char* refusal;
};

const Reach kReaches[] = {
    {"WaylandOnly", true, false, "compositor at WAYLAND_DISPLAY="},
    {"XWaylandOnly", false, true, "the X server is XWayland"},
    {"Both", true, true, "compositor at WAYLAND_DISPLAY="},
};

TEST_F(WaylandRefusal, ProtectedStartRefusesAtOnceWhereverItIsReached) {
    for (const Reach& reach : kReaches) {
        SCOPED_TRACE(reach.name);
        std::map<std::string, std::string> env;
        if (reach.wayland) env["WAYLAND_DISPLAY"] = sway.socket();
        if (reach.x11) env["DISPLAY"] = display;
        const int64_t started = e2e::NowMs();
        e2e::Process saver = sway.run({kQuorin, "/s"}, env);
        int code = 0;
        ASSERT_TRUE(saver.wait(5000, &code)) << "a protected start without a lock kept running";
        // Measured at about 20 ms; "at once" is what a user sees.
        EXPECT_LT(e2e::NowMs() - started, 2000);
        EXPECT_NE(code, 0);
        const std::string errors = sway.errors(saver);
        EXPECT_NE(errors.find(reach.refusal), std::string::npos) << errors;
        EXPECT_NE(errors.find("ext-session-lock-v1"), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line: " << errors;
    }
}

TEST_F(WaylandRefusal, TheDesktopStaysUsableAndUncoveredAfterTheRefusal) {
    e2e::Process saver = sway.run({kQuorin, "/s"}, {{"DISPLAY", display}});
    int code = 0;
    ASSERT_TRUE(saver.wait(5000, &code));
    ASSERT_NE(code, 0);
    // The binding a fake lock let through: here it must simply work, in plain sight.
    ASSERT_TRUE(sway.command({"wtype", "-M", "logo", "-k", "Return", "-m", "logo"}));
    EXPECT_TRUE(e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 3000))
        << "Super+Return ran nothing";
    e2e::Image shot;
    EXPECT_TRUE(sway.waitForScreen(AllBackground, 3000, &shot))
        << shot.count(e2e::kSwayBackground) << " of " << shot.width * shot.height
        << " pixels show the desktop";
}

TEST_F(WaylandRefusal, AnUnprotectedStartThroughXWaylandStillRuns) {
    ASSERT_TRUE(sway.writeControlIni("[ScreenSaver.Quorin]\nPWProtected=0\n"));
    e2e::Process saver = sway.run({kQuorin, "/s"}, {{"DISPLAY", display}});
    EXPECT_FALSE(saver.wait(1500)) << "it ended: " << sway.errors(saver);
    EXPECT_EQ(sway.errors(saver).find("cannot lock"), std::string::npos) << sway.errors(saver);
}

}  // namespace
