// A locked screen whose show process crashes or is killed: the guardian
// keeps the screen covered and the input away from other clients, starts the
// show again, and the password still ends the saver with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/guarded_show.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"
#include "tests/e2e/locked_show.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kWatch = std::string(E2E_PROGRAM_DIR) + "/e2eprog_lock_watch";

// "abc" in its stored form.
const std::string kProtected = "[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n";
const std::string kUnprotected = "[ScreenSaver.Quorin]\nPWProtected=0\n";
// The desktop's colour: none of the show's.
const std::string kDesktop = "12FE34";

using e2e::ChildrenOf;
using e2e::WaitForShow;

// What the lock must do after the show ends. lock_watch gives each time as
// the earliest its event can have happened, so that a loaded machine can
// slow only the lock itself; on two cores busy with six other loops the
// times stayed under half of these.
constexpr long kUnseenMs = 100;     // the longest the screen may go without a screenshot
constexpr long kInputBackMs = 100;  // from then on, no other client gets the keyboard
constexpr long kRestartMs = 100;    // a new show runs

// What lock_watch saw after one attack.
struct Watch {
    int shots = -1, uncovered = -1, grabsWon = -1;
    long largestGapMs = -1, firstUncoveredMs = -1, lastGrabWonMs = -1, nextShowMs = -1,
         nextShowSeenMs = -1;
};

bool ParseWatch(const std::string& line, Watch& watch) {
    std::map<std::string, long> values = e2e::ValuesOf(line);
    if (values.size() != 8) return false;
    watch.shots = (int)values["shots"];
    watch.largestGapMs = values["largest_gap_ms"];
    watch.uncovered = (int)values["uncovered"];
    watch.grabsWon = (int)values["grabs_won"];
    watch.firstUncoveredMs = values["first_uncovered_ms"];
    watch.lastGrabWonMs = values["last_grab_won_ms"];
    watch.nextShowMs = values["next_show_ms"];
    watch.nextShowSeenMs = values["next_show_seen_ms"];
    return true;
}

class LockedScreen {
public:
    LockedScreen(int width = 640, int height = 480) : display(width, height) {}

    ::testing::AssertionResult start(const std::string& profile) {
        if (!display.ok()) return ::testing::AssertionFailure() << "Xvfb did not start";
        if (!display.command({kWatch, "paint", kDesktop}))
            return ::testing::AssertionFailure() << "could not paint the desktop";
        if (!e2e::WriteControlIni(display, profile))
            return ::testing::AssertionFailure() << "no control.ini";
        // Crashes dump no core into the test's folder.
        saver = display.run({"sh", "-c", "ulimit -c 0; exec \"$0\" /s", kQuorin});
        if (!display.waitForScreen(e2e::LooksLikeShow, 20000))
            return ::testing::AssertionFailure() << "no show; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }

    // Ends the show as `how` says and watches the second that follows.
    Watch attack(pid_t show, const std::string& how) {
        e2e::Process watcher = display.run({kWatch, "attack", std::to_string(saver.pid()),
                                            std::to_string(show), how, "1000", kDesktop});
        Watch watch;
        int code = -1;
        EXPECT_TRUE(watcher.wait(20000, &code));
        EXPECT_EQ(code, 0) << display.output(watcher) << display.errors(watcher);
        EXPECT_TRUE(ParseWatch(display.output(watcher), watch)) << display.output(watcher);
        return watch;
    }

    ::testing::AssertionResult unlock() {
        if (!display.key("space")) return ::testing::AssertionFailure() << "xdotool failed";
        e2e::Poll([] { return false; }, 500);
        display.type("abc");
        display.key("Return");
        int code = -1;
        if (!saver.wait(10000, &code))
            return ::testing::AssertionFailure() << "the password did not end the saver";
        if (code != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << code << "; " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }

    e2e::Display display;
    e2e::Process saver;  // the guardian
};

struct Attack {
    const char* name;
    std::string how;  // as lock_watch takes it
    int rounds;
};

class ShowEnded : public ::testing::TestWithParam<Attack> {};

TEST_P(ShowEnded, ScreenStaysCoveredInputStaysOursShowComesBack) {
    const Attack& attack = GetParam();
    LockedScreen locked;
    ASSERT_TRUE(locked.start(kProtected));
    pid_t show = WaitForShow(locked.saver.pid(), 0, 5000);
    ASSERT_NE(show, 0) << "no show process under the guardian";
    long largestGap = 0, slowestRestart = 0, slowestRestartSeen = 0, latestHostileGrab = -1;
    int shots = 0;
    for (int round = 1; round <= attack.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Watch watch = locked.attack(show, attack.how);
        shots += watch.shots;
        EXPECT_LE(watch.largestGapMs, kUnseenMs) << "the screen went unseen too long to tell";
        EXPECT_EQ(watch.uncovered, 0)
            << "the desktop showed " << watch.firstUncoveredMs << " ms after the attack";
        EXPECT_LT(watch.lastGrabWonMs, kInputBackMs)
            << "another client got the keyboard " << watch.grabsWon
            << " times; stderr: " << locked.display.errors(locked.saver);
        EXPECT_GE(watch.nextShowMs, 0) << "no new show within a second";
        EXPECT_LT(watch.nextShowMs, kRestartMs);
        largestGap = std::max(largestGap, watch.largestGapMs);
        slowestRestart = std::max(slowestRestart, watch.nextShowMs);
        slowestRestartSeen = std::max(slowestRestartSeen, watch.nextShowSeenMs);
        latestHostileGrab = std::max(latestHostileGrab, watch.lastGrabWonMs);
        ASSERT_TRUE(e2e::StillRunning(locked.saver)) << locked.display.errors(locked.saver);
        show = WaitForShow(locked.saver.pid(), show, 5000);
        ASSERT_NE(show, 0);
        ASSERT_TRUE(locked.display.waitForScreen(e2e::LooksLikeShow, 20000))
            << "the show did not come back";
    }
    std::printf(
        "[ measured ] %s x%d: %d screenshots, never more than %ld ms apart, no desktop pixel; "
        "the slowest new show came between %ld and %ld ms; the last keyboard grab another "
        "client won was asked for at %ld ms\n",
        attack.name, attack.rounds, shots, largestGap, slowestRestart, slowestRestartSeen,
        latestHostileGrab);
    EXPECT_TRUE(locked.unlock());
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, ShowEnded,
    ::testing::Values(
        Attack{"SIGSEGV", std::to_string(SIGSEGV), 20},
        Attack{"SIGABRT", std::to_string(SIGABRT), 20},
        Attack{"SIGKILL", std::to_string(SIGKILL), 20}, Attack{"xkill", "xkill", 5},
        Attack{"CoverHiddenThenSIGKILL", "hide-cover:" + std::to_string(SIGKILL), 5},
        Attack{"CoverDestroyedThenSIGKILL", "destroy-cover:" + std::to_string(SIGKILL), 5},
        Attack{"GuardianConnectionKilledThenSIGKILL", "xkill-cover:" + std::to_string(SIGKILL), 5}),
    [](const ::testing::TestParamInfo<Attack>& c) { return std::string(c.param.name); });

TEST(Guardian, CoversAScreenThatGrewWhenTheShowIsKilled) {
    LockedScreen locked(1024, 768);
    ASSERT_TRUE(locked.display.ok());
    // Started small; the X screen then grows to its full size while the saver runs.
    auto xrandr = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xrandr"};
        argv.insert(argv.end(), args.begin(), args.end());
        return locked.display.command(argv);
    };
    ASSERT_TRUE(xrandr(
        {"--newmode", "small", "10", "640", "641", "642", "643", "480", "481", "482", "483"}));
    ASSERT_TRUE(xrandr({"--addmode", "screen", "small"}));
    ASSERT_TRUE(xrandr({"--output", "screen", "--mode", "small", "--fb", "640x480"}));
    ASSERT_TRUE(locked.start(kProtected));
    const pid_t show = WaitForShow(locked.saver.pid(), 0, 5000);
    ASSERT_NE(show, 0);
    ASSERT_TRUE(xrandr({"--output", "screen", "--mode", "1024x768", "--fb", "1024x768"}));
    ASSERT_EQ(locked.display.screenshot().width, 1024);
    e2e::Poll([] { return false; }, 500);
    const Watch watch = locked.attack(show, std::to_string(SIGKILL));
    EXPECT_LE(watch.largestGapMs, kUnseenMs) << "the screen went unseen too long to tell";
    EXPECT_EQ(watch.uncovered, 0) << "the desktop showed " << watch.firstUncoveredMs
                                  << " ms after the kill";
    ASSERT_NE(WaitForShow(locked.saver.pid(), show, 5000), 0);
    ASSERT_TRUE(locked.display.waitForScreen(e2e::LooksLikeShow, 20000));
    EXPECT_TRUE(locked.unlock());
}

// The name ps and top list a process under; the kernel keeps 15 bytes of it.
std::string ProcessName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The guardian starts each show without a path of its own (the same program,
// also when its file was replaced): the first show and the ones after a crash
// are still listed under the program's name.
TEST(Guardian, ShowsAreListedUnderTheProgramsName) {
    LockedScreen locked;
    ASSERT_TRUE(locked.start(kProtected));
    const std::string program = e2e::ListedName(kQuorin);
    pid_t show = WaitForShow(locked.saver.pid(), 0, 5000);
    ASSERT_NE(show, 0);
    EXPECT_EQ(ProcessName(show), program) << "the first show";
    kill(show, SIGKILL);
    show = WaitForShow(locked.saver.pid(), show, 5000);
    ASSERT_NE(show, 0);
    ASSERT_TRUE(locked.display.waitForScreen(e2e::LooksLikeShow, 20000));
    EXPECT_EQ(ProcessName(show), program) << "the show started again";
    EXPECT_EQ(ProcessName(locked.saver.pid()), program) << "the guardian";
    EXPECT_TRUE(locked.unlock());
}

// A session that ends sends the guardian SIGTERM; it ends the lock, and the
// show with it. (Other signals leave the lock as it is: lock_hostile.cpp.)
TEST(Guardian, SigtermEndsTheLockAndTheShowToo) {
    LockedScreen locked;
    ASSERT_TRUE(locked.start(kProtected));
    const pid_t show = WaitForShow(locked.saver.pid(), 0, 5000);
    ASSERT_NE(show, 0);
    kill(locked.saver.pid(), SIGTERM);
    int code = -1;
    ASSERT_TRUE(locked.saver.wait(5000, &code));
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(e2e::Poll([&] { return kill(show, 0) != 0; }, 5000))
        << "the show outlived its guardian";
}

// The X server of the locked display ends (it crashed, or the session is
// over) and the next server comes up under the same number, as the next
// session's would: the lock ends with the server it held, and says so,
// rather than lock whoever uses the display next.
TEST(Guardian, EndsWithItsXServerAndNeverLocksTheNextServerOfTheDisplay) {
    LockedScreen locked;
    ASSERT_TRUE(locked.start(kProtected));
    const pid_t show = WaitForShow(locked.saver.pid(), 0, 5000);
    ASSERT_NE(show, 0);
    ASSERT_TRUE(locked.display.replaceServer()) << "no new server on " << locked.display.name();
    int code = -1;
    ASSERT_TRUE(locked.saver.wait(5000, &code)) << "the lock outlived its X server";
    EXPECT_EQ(code, 1);
    EXPECT_NE(locked.display.errors(locked.saver).find("X server"), std::string::npos)
        << "stderr: " << locked.display.errors(locked.saver);
    EXPECT_TRUE(e2e::Poll([&] { return kill(show, 0) != 0; }, 5000))
        << "the show outlived its guardian";
}

TEST(Guardian, ALinkToAGuardianInTheEnvironmentIsTakenOnlyFromTheGuardian) {
    LockedScreen locked;
    ASSERT_TRUE(locked.display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(locked.display, kProtected));
    // As if a guardian had started this show: a forged link must not leave
    // the screen without one.
    locked.saver = locked.display.run({kQuorin, "/s"}, {{"QUORIN_GUARDIAN_LINK", "7"}});
    ASSERT_TRUE(locked.display.waitForScreen(e2e::LooksLikeShow, 20000))
        << locked.display.errors(locked.saver);
    EXPECT_NE(WaitForShow(locked.saver.pid(), 0, 5000), 0) << "the show runs without a guardian";
}

// xss-lock starts the saver before sleep with its sleep delay lock in
// XSS_SLEEP_LOCK_FD; the machine sleeps once every copy is closed.
TEST(Guardian, LetsTheMachineSleepOnceTheShowIsUp) {
    LockedScreen locked;
    ASSERT_TRUE(locked.display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(locked.display, kProtected));
    int sleepLock[2];
    ASSERT_EQ(pipe2(sleepLock, O_CLOEXEC), 0);
    std::map<std::string, std::string> env = locked.display.environment();
    env["XSS_SLEEP_LOCK_FD"] = std::to_string(sleepLock[1]);
    locked.saver = e2e::Process::start({kQuorin, "/s"}, env, "",
                                       locked.display.home() + "/sleep.err", sleepLock[1]);
    close(sleepLock[1]);
    // The read end sees its end once no copy of the write end is left.
    pollfd released{sleepLock[0], POLLIN, 0};
    char byte;
    const bool gone = poll(&released, 1, 20000) == 1 && read(sleepLock[0], &byte, 1) == 0;
    close(sleepLock[0]);
    EXPECT_TRUE(gone) << "the sleep lock is still held";
    EXPECT_TRUE(locked.display.waitForScreen(e2e::LooksLikeShow, 5000));
    EXPECT_NE(WaitForShow(locked.saver.pid(), 0, 5000), 0) << "no show under the guardian";
}

TEST(Guardian, WithoutProtectionTheShowRunsAloneAndEndsAtAKey) {
    LockedScreen unlocked;
    ASSERT_TRUE(unlocked.start(kUnprotected));
    EXPECT_TRUE(ChildrenOf(unlocked.saver.pid()).empty()) << "a guardian for nothing to guard";
    unlocked.display.key("space");
    int code = -1;
    ASSERT_TRUE(unlocked.saver.wait(5000, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace
