// The protected show on a compositor with the session lock (sway 1.10): the
// show on the output, nothing of the desktop and none of the compositor's key
// bindings while it runs, a session that stays locked when every process of
// ours is killed, a crashed show replaced by one that takes the lock over,
// and the password, also typed on a German keyboard, as the only way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/guarded_show.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kScramble = std::string(E2E_PROGRAM_DIR) + "/e2eprog_scramble";
const std::string kGermanKeyboard = std::string(E2E_PROGRAM_DIR) + "/e2eprog_german_keyboard";

bool NoDesktop(const e2e::Image& shot) {
    return !shot.empty() && shot.count(e2e::kSwayBackground) == 0;
}
bool ShowWithoutDesktop(const e2e::Image& shot) {
    return NoDesktop(shot) && e2e::LooksLikeShow(shot);
}
bool AllDesktop(const e2e::Image& shot) {
    return !shot.empty() && shot.count(e2e::kSwayBackground) == shot.width * shot.height;
}

class WaylandLock : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        ASSERT_NE(sway.globals().find("ext_session_lock_manager_v1"), std::string::npos)
            << "the chroot's sway offers no session lock";
    }

    // Starts `quorin /s`, protected by `ini`, and waits for the show.
    ::testing::AssertionResult lockWith(const std::string& ini = e2e::kProtectedByAbc) {
        if (!sway.writeControlIni(ini)) return ::testing::AssertionFailure() << "no control.ini";
        saver = sway.run({kQuorin, "/s"}, {{"WAYLAND_DISPLAY", sway.socket()}});
        e2e::Image shot;
        if (!sway.waitForScreen(ShowWithoutDesktop, 10000, &shot))
            return ::testing::AssertionFailure()
                   << "no show over the whole output (" << shot.count(e2e::kSwayBackground)
                   << " desktop pixels); running " << e2e::StillRunning(saver)
                   << "; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // wtype's keyboard is a new one of the seat each time: its pause lets
    // the show hear of it before the first key, as of a keyboard plugged in.
    bool type(const std::string& text) { return sway.command({"wtype", "-s", "300", text}); }
    bool key(const std::string& name) { return sway.command({"wtype", "-s", "300", "-k", name}); }
    bool superReturn() {
        return sway.command({"wtype", "-s", "300", "-M", "logo", "-k", "Return", "-m", "logo"});
    }
    ::testing::AssertionResult prompted() {
        e2e::Box box;
        if (!sway.waitForScreen([&](const e2e::Image& s) { return e2e::FindDialog(s, &box); },
                                5000))
            return ::testing::AssertionFailure() << "no prompt; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult endedWithZero() {
        int code = -1;
        if (!saver.wait(5000, &code))
            return ::testing::AssertionFailure()
                   << "still running after the password; stderr: " << sway.errors(saver);
        if (code != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << code << "; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // The session is open again: the desktop shows and the bindings work.
    ::testing::AssertionResult unlocked() {
        e2e::Image shot;
        if (!sway.waitForScreen(AllDesktop, 3000, &shot))
            return ::testing::AssertionFailure()
                   << "the desktop is not back: " << shot.count(e2e::kSwayBackground) << " of "
                   << shot.width * shot.height << " pixels";
        if (!superReturn()) return ::testing::AssertionFailure() << "wtype failed";
        if (!e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 3000))
            return ::testing::AssertionFailure() << "Super+Return ran nothing after the unlock";
        return ::testing::AssertionSuccess();
    }
    // No desktop pixel for `ms`, screenshot after screenshot.
    ::testing::AssertionResult coveredFor(int ms) {
        const int64_t until = e2e::NowMs() + ms;
        int shots = 0;
        while (e2e::NowMs() < until) {
            const e2e::Image shot = sway.screenshot();
            if (shot.empty()) continue;
            ++shots;
            if (!NoDesktop(shot))
                return ::testing::AssertionFailure()
                       << shot.count(e2e::kSwayBackground) << " desktop pixels in shot " << shots;
        }
        if (shots == 0) return ::testing::AssertionFailure() << "grim took no screenshot";
        return ::testing::AssertionSuccess();
    }

    e2e::Sway sway{e2e::SwayBuild::lockingChroot};
    e2e::Process saver;
};

TEST_F(WaylandLock, TheShowHoldsTheSessionUntilThePassword) {
    ASSERT_TRUE(lockWith());
    ASSERT_TRUE(key("space"));
    ASSERT_TRUE(prompted());
    ASSERT_TRUE(type("abc"));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(endedWithZero());
    EXPECT_TRUE(unlocked());
}

TEST_F(WaylandLock, KilledProcessesLeaveTheSessionLockedAndANewShowTakesItOver) {
    ASSERT_TRUE(lockWith());
    // The binding's command would leave its mark at once. (The keys reach
    // the show instead, and its prompt opens.)
    ASSERT_TRUE(superReturn());
    EXPECT_FALSE(e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 1000))
        << "Super+Return reached the compositor through the lock";
    // The show alone first: the guard starts another, which takes the lock over.
    const pid_t show = e2e::WaitForShow(saver.pid(), 0, 5000);
    ASSERT_GT(show, 0);
    ASSERT_EQ(kill(show, SIGKILL), 0);
    EXPECT_TRUE(coveredFor(1000));
    const pid_t next = e2e::WaitForShow(saver.pid(), show, 10000);
    ASSERT_GT(next, 0) << "no new show; stderr: " << sway.errors(saver);
    ASSERT_TRUE(sway.waitForScreen(ShowWithoutDesktop, 10000)) << sway.errors(saver);
    // Then every process of ours: the compositor keeps the session locked.
    ASSERT_EQ(kill(next, SIGKILL), 0);
    saver.kill();
    EXPECT_TRUE(coveredFor(2000));
    ASSERT_TRUE(superReturn());
    EXPECT_FALSE(e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 1000))
        << "Super+Return ran after the lock's processes were killed";
}

TEST_F(WaylandLock, AGermanKeyboardTypesThePassword) {
    const std::string scrambledFile = sway.home() + "/scrambled";
    e2e::Process scramble =
        e2e::Process::start({kScramble, "@\xE2\x82\xAC\xC3\xA4\xC3\x9F"}, {}, scrambledFile);
    ASSERT_TRUE(scramble.wait(5000));
    std::string stored = e2e::ReadFile(scrambledFile);
    while (!stored.empty() && stored.back() == '\n') stored.pop_back();
    ASSERT_FALSE(stored.empty());
    ASSERT_TRUE(
        lockWith("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=" + stored + "\n"));
    e2e::Process typist =
        sway.run({kGermanKeyboard, "-k", "space"}, {{"WAYLAND_DISPLAY", sway.socket()}});
    ASSERT_TRUE(typist.wait(5000));
    ASSERT_TRUE(prompted());
    typist = sway.run({kGermanKeyboard, "@\xE2\x82\xAC\xC3\xA4\xC3\x9F", "-k", "Return"},
                      {{"WAYLAND_DISPLAY", sway.socket()}});
    int code = -1;
    ASSERT_TRUE(typist.wait(5000, &code));
    ASSERT_EQ(code, 0) << sway.errors(typist);
    EXPECT_TRUE(endedWithZero());
    EXPECT_TRUE(unlocked());
}

}  // namespace
