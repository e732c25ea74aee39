// The README's recipes for starting the show on idle and before sleep, run
// for real: the X server's screen-saver timer with xss-lock (on a private
// system bus, python3-dbusmock's logind standing in for logind), and
// xautolock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/logind_mock.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
constexpr uint32_t kDesktop = 0x008080;  // the root window's colour: nothing covers it

bool Covered(const e2e::Image& shot) { return !shot.empty() && shot.count(kDesktop) == 0; }
bool Uncovered(const e2e::Image& shot) {
    return !shot.empty() && shot.count(kDesktop) == shot.width * shot.height;
}

TEST(DesktopIdle, XssLockStartsTheShowOnIdleOnLockAndBeforeSleep) {
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#008080"}));
    e2e::LogindMock logind(display.home());
    ASSERT_TRUE(logind.ok()) << "the logind mock did not come up";
    ASSERT_TRUE(display.mouseMove(400, 300));

    ASSERT_TRUE(display.command({"xset", "s", "2", "2"}));
    const int64_t started = e2e::NowMs();
    e2e::Process xssLock = display.run(
        {"xss-lock", "--session=c1", "--transfer-sleep-lock", "--", kQuorin, "/s"}, logind.env());
    ASSERT_TRUE(e2e::Poll([&] { return logind.sleepLocks() == 1; }, 10000, 50))
        << "xss-lock took no sleep delay lock; stderr: " << display.errors(xssLock);

    // Idle: the X server's timer fires after 2 s and xss-lock starts the show.
    e2e::Image shot;
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000, &shot))
        << "no show after idling; stderr: " << display.errors(xssLock);
    const int64_t idleShow = e2e::NowMs() - started;
    std::printf("show on the screen %lld ms after xss-lock started (idle time 2000 ms)\n",
                static_cast<long long>(idleShow));
    EXPECT_GE(idleShow, 1900);

    // The server's timer would start it again 2 s after every key; the rest is by signal alone.
    ASSERT_TRUE(display.command({"xset", "s", "off"}));
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(display.waitForScreen(Uncovered, 10000, &shot)) << "a key did not end the show";

    // loginctl lock-session: logind's Lock signal of the session.
    logind.lockSession();
    EXPECT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000, &shot))
        << "Lock did not start the show";
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(display.waitForScreen(Uncovered, 10000, &shot));

    // Before sleep: the delay lock goes only once the show covers the screen.
    ASSERT_EQ(logind.sleepLocks(), 1);
    const int64_t sleepAsked = e2e::NowMs();
    logind.prepareForSleep(true);
    ASSERT_TRUE(e2e::Poll([&] { return logind.sleepLocks() == 0; }, 20000, 5))
        << "the sleep lock was never released";
    const int64_t released = e2e::NowMs() - sleepAsked;
    shot = display.screenshot();
    std::printf("sleep lock released %lld ms after PrepareForSleep\n",
                static_cast<long long>(released));
    EXPECT_TRUE(Covered(shot)) << shot.count(kDesktop)
                               << " pixels of the desktop showed when the lock went";
    EXPECT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000, &shot));

    // Awake again: xss-lock takes a new lock; a key ends the show.
    logind.prepareForSleep(false);
    EXPECT_TRUE(e2e::Poll([&] { return logind.sleepLocks() == 1; }, 10000, 50));
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(display.waitForScreen(Uncovered, 10000, &shot));
    EXPECT_TRUE(e2e::StillRunning(xssLock));
}

TEST(DesktopIdle, XautolockStartsTheShowAndASecondLockerEndsAtOnce) {
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#008080"}));
    ASSERT_TRUE(display.mouseMove(400, 300));
    e2e::Process autolock = display.run({"xautolock", "-time", "10", "-locker", kQuorin + " /s"});
    // -locknow asks the running xautolock to start its locker now, as the idle time would.
    // A request that comes while xautolock is still starting is lost, so it is asked again
    // until the show is up; one that comes while its locker runs is ignored.
    e2e::Image shot;
    const bool shown = e2e::Poll(
        [&] {
            return display.command({"xautolock", "-locknow"}) &&
                   display.waitForScreen(e2e::LooksLikeShow, 1500, &shot);
        },
        20000, 100);
    ASSERT_TRUE(shown) << "xautolock's locker shows nothing; stderr: " << display.errors(autolock);

    // A locker started while the show already covers the screen leaves at once, and the show goes
    // on.
    e2e::Process second = display.run({kQuorin, "/s"});
    int code = -1;
    EXPECT_TRUE(second.wait(5000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));

    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(display.waitForScreen(Uncovered, 10000, &shot)) << "a key did not end the show";
}

}  // namespace
