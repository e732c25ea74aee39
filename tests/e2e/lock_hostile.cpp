// Another X client that wants the keyboard while the screen is locked: it
// tries to grab it every 2 ms, in every way a client may prepare for that,
// while keys are typed for real and the screen is watched. It never gets the
// keyboard, never sees a key and never a pixel of the desktop or of its own
// window, and the password still ends the lock. Stray signals, a stopped show
// and an stderr nobody reads leave the lock as it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/locked_show.h"

namespace {

constexpr int kSiegeMs = 2000;

struct Hostility {
    const char* name;
    const char* kind;  // as the hostile client's siege takes it
    bool crash;        // the show is killed with SIGSEGV during the siege
};

class HostileClient : public ::testing::TestWithParam<Hostility> {};

TEST_P(HostileClient, GetsNoKeyNorPixelAndThePasswordEndsTheLock) {
    const Hostility& hostility = GetParam();
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.start());
    const pid_t show = lock.showProcess();
    ASSERT_NE(show, 0);
    e2e::Process siege = lock.startSiege(hostility.kind, kSiegeMs);
    // Keys typed meanwhile, for real: a prompt opens and closes again.
    e2e::Poll([] { return false; }, 300);
    ASSERT_TRUE(lock.display.key("space"));
    ASSERT_TRUE(lock.display.key("Escape"));
    if (hostility.crash) {
        e2e::Poll([] { return false; }, 300);
        ASSERT_EQ(kill(show, SIGSEGV), 0);
    }
    EXPECT_TRUE(lock.heldOut(siege));
    ASSERT_TRUE(e2e::StillRunning(lock.saver)) << lock.display.errors(lock.saver);
    if (hostility.crash) {
        ASSERT_NE(lock.showProcess(show), 0);
        ASSERT_TRUE(lock.showing());
    }
    EXPECT_TRUE(lock.unlock());
}

INSTANTIATE_TEST_SUITE_P(
    Sieges, HostileClient,
    ::testing::Values(Hostility{"FocusMovedThenGrabLoop", "focus", false},
                      Hostility{"InputWindowUnderPointerThenGrabLoop", "window", false},
                      Hostility{"GrabLoopAcrossACrash", "loop", true},
                      Hostility{"FullScreenWindowRaisedInLoop", "raise", false}),
    [](const ::testing::TestParamInfo<Hostility>& c) { return std::string(c.param.name); });

// A terminal's hang-up reaches the saver's whole process group; the others
// are what a stray kill or a terminal sends. None of them ends the lock.
TEST(StraySignals, LeaveTheScreenLockedAndThePasswordEndsIt) {
    e2e::LockedShow lock(640, 480);
    ASSERT_TRUE(lock.start());
    const pid_t show = lock.showProcess();
    ASSERT_NE(show, 0);
    ASSERT_EQ(kill(-lock.saver.pid(), SIGHUP), 0);
    for (int number : {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE})
        ASSERT_EQ(kill(lock.saver.pid(), number), 0);
    e2e::Process siege = lock.startSiege("loop", 1000);
    EXPECT_TRUE(lock.heldOut(siege));
    ASSERT_TRUE(e2e::StillRunning(lock.saver)) << lock.display.errors(lock.saver);
    EXPECT_EQ(lock.showProcess(), show) << "a signal to the group reached the show";
    EXPECT_TRUE(lock.unlock());
}

// A show that stops answering (stopped here; stuck in a tick alike) cannot
// take the password: it is replaced once silent for 2 s, under the siege.
TEST(StoppedShow, IsReplacedAndThePasswordWorksAgainWithinFiveSeconds) {
    e2e::LockedShow lock(640, 480);
    ASSERT_TRUE(lock.start());
    const pid_t show = lock.showProcess();
    ASSERT_NE(show, 0);
    e2e::Process siege = lock.startSiege("loop", 4000);
    const int64_t stopped = e2e::NowMs();
    ASSERT_EQ(kill(show, SIGSTOP), 0);
    const pid_t next = lock.showProcess(show, 6000);
    const int64_t replacedBy = e2e::NowMs() - stopped;
    ASSERT_NE(next, 0) << "the stopped show was never replaced";
    // It spoke last at most 500 ms before the stop: 1.5 s of silence at least.
    EXPECT_GE(replacedBy, 1500) << "replaced before it fell silent for long";
    // The earliest the new show can have been up: the start of the last
    // screenshot that did not show it yet.
    int64_t notYet = 0;
    const bool up = e2e::Poll(
        [&] {
            const int64_t taken = e2e::NowMs() - stopped;
            if (e2e::LooksLikeShow(lock.display.screenshot())) return true;
            notYet = taken;
            return false;
        },
        10000, 10);
    ASSERT_TRUE(up) << "no new show; " << lock.display.errors(lock.saver);
    std::printf("[ measured ] stopped show replaced by %lld ms, new show up after %lld ms\n",
                static_cast<long long>(replacedBy), static_cast<long long>(notYet));
    EXPECT_LE(notYet, 5000);
    EXPECT_TRUE(lock.heldOut(siege));
    EXPECT_TRUE(lock.unlock());
}

// xautolock and the like may leave stderr a pipe whose reader is gone:
// writing the line about the crash must not end the guardian.
TEST(UnreadStderr, ACrashLeavesTheScreenLockedAndThePasswordEndsIt) {
    e2e::LockedShow lock(640, 480);
    ASSERT_TRUE(lock.prepare());
    int unread[2];
    ASSERT_EQ(pipe(unread), 0);
    close(unread[0]);
    lock.saver = e2e::Process::start(
        {"sh", "-c", "exec \"$0\" /s 2>&" + std::to_string(unread[1]), QUORIN_EXE},
        lock.display.environment(), "", "", unread[1]);
    close(unread[1]);
    ASSERT_TRUE(lock.showing());
    const pid_t show = lock.showProcess();
    ASSERT_NE(show, 0);
    e2e::Process siege = lock.startSiege("loop", 1500);
    ASSERT_EQ(kill(show, SIGSEGV), 0);
    EXPECT_TRUE(lock.heldOut(siege));
    ASSERT_TRUE(e2e::StillRunning(lock.saver)) << "the guardian died of its stderr";
    ASSERT_NE(lock.showProcess(show), 0);
    ASSERT_TRUE(lock.showing());
    EXPECT_TRUE(lock.unlock());
}

// The covers leave the screen before the grabs let go: a screenshot taken
// as soon as another client has the keyboard shows the desktop alone.
TEST(LockEnd, TheCoversAreOffTheScreenBeforeTheKeyboardIsFree) {
    e2e::LockedShow lock(640, 480);
    ASSERT_TRUE(lock.start());
    ASSERT_TRUE(lock.openPrompt());
    e2e::Process watcher = lock.startHostile({"released", e2e::kDesktopColourArg, "10000"});
    ASSERT_TRUE(lock.display.waitForOutput(watcher, "ready", 5000));
    ASSERT_TRUE(lock.finishPassword("abc"));
    ASSERT_TRUE(watcher.wait(15000));
    const std::string report = lock.display.output(watcher);
    std::cout << report;
    EXPECT_EQ(e2e::NumberAfter(report, "other_pixels"), 0) << report;
}

}  // namespace
