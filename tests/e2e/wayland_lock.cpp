// The protected show on a compositor with the session lock (sway 1.10): the
// show on the output, nothing of the desktop and none of the compositor's key
// bindings while it runs, a session that stays locked when every process of
// ours is killed, a crashed show replaced by one that takes the lock over,
// and the password, also typed on a German keyboard, as the only way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/guarded_show.h"
#include "tests/e2e/wayland_locked_session.h"

namespace {

using e2e::WaylandLock;

const std::string kScramble = std::string(E2E_PROGRAM_DIR) + "/e2eprog_scramble";
const std::string kGermanKeyboard = std::string(E2E_PROGRAM_DIR) + "/e2eprog_german_keyboard";

TEST_F(WaylandLock, TheShowHoldsTheSessionUntilThePassword) {
    ASSERT_TRUE(lockWith());
    // Seen here after some 200 ms, a screenshot's time (grim) included.
    EXPECT_LT(shownAfterMs, 1000) << "the show took that long to cover the output";
    RecordProperty("shownAfterMs", static_cast<int>(shownAfterMs));
    ASSERT_TRUE(typePassword("abc"));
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
    ASSERT_TRUE(sway.waitForScreen(e2e::ShowWithoutDesktop, 10000)) << sway.errors(saver);
    // Then every process of ours: the compositor keeps the session locked.
    ASSERT_EQ(kill(next, SIGKILL), 0);
    saver.kill();
    EXPECT_TRUE(coveredFor(2000));
    ASSERT_TRUE(superReturn());
    EXPECT_FALSE(e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 1000))
        << "Super+Return ran after the lock's processes were killed";
}

// A stopped show cannot take the password: the guard hears no heartbeat,
// ends it, and the next show takes the lock over.
TEST_F(WaylandLock, AStoppedShowIsReplacedAndThePasswordStillWorks) {
    ASSERT_TRUE(lockWith());
    const pid_t show = e2e::WaitForShow(saver.pid(), 0, 5000);
    ASSERT_GT(show, 0);
    ASSERT_EQ(kill(show, SIGSTOP), 0);
    const pid_t next = e2e::WaitForShow(saver.pid(), show, 10000);
    ASSERT_GT(next, 0) << "the stopped show was not replaced; stderr: " << sway.errors(saver);
    ASSERT_TRUE(sway.waitForScreen(e2e::ShowWithoutDesktop, 10000)) << sway.errors(saver);
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(endedWithZero());
    EXPECT_TRUE(unlocked());
}

// An output plugged in during the lock shows nothing of the desktop, and the
// lock goes on through the change of outputs. (Whether the black there is a
// surface of ours or sway's own cannot be told apart: sway shows a locked
// output without a lock surface black too.)
TEST_F(WaylandLock, AnOutputAddedDuringTheLockIsCoveredToo) {
    ASSERT_TRUE(lockWith());
    ASSERT_TRUE(sway.command({"swaymsg", "create_output"}));
    e2e::Image shot;
    ASSERT_TRUE(sway.waitForScreen([](const e2e::Image& s) { return s.width > 1280; }, 5000, &shot))
        << "the new output does not show in the screenshot";
    EXPECT_TRUE(coveredFor(1000));
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(endedWithZero());
    // The outputs differ in height, so the screenshot has a gap no output
    // shows: the desktop must be back at both ends.
    EXPECT_TRUE(sway.waitForScreen(
        [](const e2e::Image& s) {
            return !s.empty() && s.at(10, 10) == e2e::kSwayBackground &&
                   s.at(s.width - 10, 10) == e2e::kSwayBackground;
        },
        3000))
        << "the desktop is not back on both outputs";
}

// The compositor grants one lock: a second protected start is refused it,
// and says so, while the first lock holds.
TEST_F(WaylandLock, ASecondLockIsRefusedAloudAndTheFirstHolds) {
    ASSERT_TRUE(lockWith());
    e2e::Process second = sway.run({e2e::kQuorin, "/s"}, {{"WAYLAND_DISPLAY", sway.socket()}});
    int code = 0;
    ASSERT_TRUE(second.wait(10000, &code)) << "the second start kept running";
    EXPECT_NE(code, 0);
    EXPECT_NE(sway.errors(second).find("refused the session lock"), std::string::npos)
        << sway.errors(second);
    EXPECT_TRUE(coveredFor(500));
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(endedWithZero());
    EXPECT_TRUE(unlocked());
}

// A copy of ours already running (a configure dialog left open) does not
// keep the lock away: the lock comes up over it, and only the password ends it.
TEST_F(WaylandLock, AConfigureDialogOpenDoesNotKeepTheLockAway) {
    e2e::Process configure = sway.run({e2e::kQuorin, "/c"}, {{"WAYLAND_DISPLAY", sway.socket()}});
    e2e::Box box;
    ASSERT_TRUE(
        sway.waitForScreen([&](const e2e::Image& s) { return e2e::FindDialog(s, &box); }, 5000))
        << "no configure dialog; stderr: " << sway.errors(configure);
    ASSERT_TRUE(lockWith());
    EXPECT_TRUE(coveredFor(1000)) << "running " << e2e::StillRunning(saver)
                                  << "; stderr: " << sway.errors(saver);
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(endedWithZero());
    EXPECT_TRUE(e2e::StillRunning(configure)) << "the configure dialog went with the lock";
    configure.kill();  // its window would hide the desktop the unlock brings back
    EXPECT_TRUE(unlocked());
}

// The end of the session, as on X11: the guard hands SIGTERM to the show,
// which lets the lock go.
TEST_F(WaylandLock, SigtermToTheGuardEndsTheLock) {
    ASSERT_TRUE(lockWith());
    ASSERT_EQ(kill(saver.pid(), SIGTERM), 0);
    EXPECT_TRUE(saver.wait(5000)) << "the guard did not end";
    EXPECT_TRUE(unlocked());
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
