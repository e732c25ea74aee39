// The unprotected show as a Wayland client of a headless sway, on a layer
// surface of its own: it covers the output with the stars and the logo (no
// pixel of the magenta desktop), and a key ends it with 0. The pointer's
// part is in wayland_pointer.cpp.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

bool ShowCovers(const e2e::Image& shot) {
    return !shot.empty() && shot.count(e2e::kSwayBackground) == 0 && e2e::LooksLikeShow(shot);
}

class WaylandShow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        ASSERT_TRUE(sway.writeControlIni("[ScreenSaver.Quorin]\nPWProtected=0\n"));
        // WAYLAND_DISPLAY alone: no X server to fall back on.
        saver = sway.run({kQuorin, "/s"}, {{"WAYLAND_DISPLAY", sway.socket()}});
        e2e::Image shot;
        ASSERT_TRUE(sway.waitForScreen(ShowCovers, 5000, &shot))
            << shot.count(e2e::kSwayBackground) << " of " << shot.width * shot.height
            << " pixels show the desktop; " << sway.errors(saver);
    }

    // The show ended with 0 within a second or two.
    void expectEnded(const char* after) {
        int code = -1;
        ASSERT_TRUE(saver.wait(3000, &code)) << "still running after " << after;
        EXPECT_EQ(code, 0) << sway.errors(saver);
    }

    e2e::Sway sway;
    e2e::Process saver;
};

TEST_F(WaylandShow, AKeyEndsTheShow) {
    // wtype's keyboard is a new one of the seat: the pause lets the show
    // take it up before the key comes, as it has a real keyboard all along.
    ASSERT_TRUE(sway.command({"wtype", "-s", "300", "-k", "space"}));
    expectEnded("a key");
}

}  // namespace
