// The README's recipe for a Wayland session, run for real: swayidle starts
// the protected show before sleep and waits for it (`-w`); the show returns
// as soon as the compositor locked the session, so the machine sleeps only
// once the lock is on, and the password still ends it afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness/logind_mock.h"
#include "tests/e2e/wayland_locked_session.h"

namespace {

// swayidle is a client of the system bus, which takes only users it knows:
// nobody is one, and nobody else's.
constexpr int kNobody = 65534;

class WaylandIdle : public e2e::WaylandLock {
protected:
    WaylandIdle() : WaylandLock(kNobody) {}
};

TEST_F(WaylandIdle, ReturnsOnceTheSessionIsLockedAndThePasswordStillEndsIt) {
    ASSERT_TRUE(sway.writeControlIni(e2e::kProtectedByAbc));
    saver = sway.run({e2e::kQuorin, "/s"},
                     {{"WAYLAND_DISPLAY", sway.socket()}, {"QUORIN_RETURN_WHEN_LOCKED", "1"}});
    int code = -1;
    ASSERT_TRUE(saver.wait(10000, &code)) << "it did not return once locked";
    ASSERT_EQ(code, 0) << sway.errors(saver);
    // Locked by then: not a pixel of the desktop from the first screenshot on.
    EXPECT_TRUE(coveredFor(500));
    ASSERT_TRUE(sway.waitForScreen(e2e::ShowWithoutDesktop, 5000));
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(unlocked());
}

TEST_F(WaylandIdle, SwayidleLetsTheMachineSleepOnlyOnceTheSessionIsLocked) {
    ASSERT_TRUE(sway.writeControlIni(e2e::kProtectedByAbc));
    e2e::TempDir bus;
    e2e::LogindMock logind(bus.path());
    ASSERT_TRUE(logind.ok()) << "the logind mock did not come up";
    std::map<std::string, std::string> env = logind.env();
    env["WAYLAND_DISPLAY"] = sway.socket();
    e2e::Process swayidle = sway.run(
        {"swayidle", "-w", "before-sleep", "QUORIN_RETURN_WHEN_LOCKED=1 " + e2e::kQuorin + " /s"},
        env);
    ASSERT_TRUE(e2e::Poll([&] { return logind.sleepLocks() == 1; }, 10000, 50))
        << "swayidle took no sleep delay lock: " << sway.errors(swayidle);
    ASSERT_TRUE(sway.waitForScreen(e2e::AllDesktop, 3000));
    logind.prepareForSleep(true);
    // The machine would sleep the moment the last delay lock goes.
    ASSERT_TRUE(e2e::Poll([&] { return logind.sleepLocks() == 0; }, 20000, 5))
        << "swayidle still holds its lock: " << sway.errors(swayidle);
    EXPECT_TRUE(coveredFor(500)) << "the machine would have slept before the lock";
    logind.prepareForSleep(false);
    ASSERT_TRUE(sway.waitForScreen(e2e::ShowWithoutDesktop, 5000));
    ASSERT_TRUE(typePassword("abc"));
    EXPECT_TRUE(unlocked());
    swayidle.kill();
}

}  // namespace
