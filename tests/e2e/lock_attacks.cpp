// The protected show against other X clients: whatever they do to its
// window, the screen is covered again and the input is the saver's within
// 100 ms, and the password still ends it; a client that holds the input
// when the show starts only delays the grab.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/e2e/locked_show.h"

namespace {

class CoverUnderAttack : public ::testing::TestWithParam<std::string> {};

TEST_P(CoverUnderAttack, IsBackWithin100msWithTheGrabAndThePasswordStillEndsIt) {
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.start());
    const std::string report =
        lock.hostile({"attack", GetParam(), "20", e2e::kDesktopColourArg}, 120000);
    const size_t summary = report.find("worst_back_ms=");
    ASSERT_NE(summary, std::string::npos) << report;
    std::cout << GetParam() << ": " << report.substr(summary);
    EXPECT_EQ(e2e::NumberAfter(report, "lost_rounds"), 0) << report;
    EXPECT_EQ(e2e::NumberAfter(report, "uncovered_rounds"), 0) << report;
    EXPECT_EQ(e2e::NumberAfter(report, "grabbed_rounds"), 0) << report;
    // The earliest the window can have been back, which a loaded machine
    // cannot make later by slowing the hostile client down.
    EXPECT_LE(e2e::NumberAfter(report, "worst_back_ms"), 100) << report;
    ASSERT_TRUE(e2e::StillRunning(lock.saver)) << lock.display.errors(lock.saver);
    EXPECT_TRUE(lock.unlock());
}

INSTANTIATE_TEST_SUITE_P(Attacks, CoverUnderAttack,
                         ::testing::Values("unmap", "move", "resize", "reparent", "lower",
                                           "destroy"),
                         [](const auto& attack) { return attack.param; });

// The prompt and what was typed into it are the program's, not the window's:
// they outlive every attack, a destroyed window too.
TEST(PromptUnderAttack, KeepsWhatWasTypedThroughEveryAttack) {
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.start());
    ASSERT_TRUE(lock.openPrompt());
    ASSERT_TRUE(lock.display.type("ab"));
    for (const char* attack : {"destroy", "unmap", "reparent", "resize"}) {
        const std::string report =
            lock.hostile({"attack", attack, "2", e2e::kDesktopColourArg}, 30000);
        EXPECT_EQ(e2e::NumberAfter(report, "lost_rounds"), 0) << attack << ": " << report;
        EXPECT_EQ(e2e::NumberAfter(report, "grabbed_rounds"), 0) << attack << ": " << report;
    }
    e2e::Box box;
    EXPECT_TRUE(e2e::FindDialog(lock.display.screenshot(), &box)) << "the prompt is gone";
    EXPECT_TRUE(lock.finishPassword("c"));
}

// An open menu when the idle timer fires: another client has the keyboard.
// The pointer is free, so that a prompt could open, to keys it would never see.
TEST(HeldGrab, NoPromptWhileAnotherClientHoldsTheKeyboardAndTheGrabIsTakenSoonAfter) {
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.display.ok());
    e2e::Process holder = lock.startHostile({"hold-keyboard", "10"});
    ASSERT_TRUE(lock.display.waitForOutput(holder, "hold keyboard=GrabSuccess", 5000));
    const int64_t held = e2e::NowMs();
    ASSERT_TRUE(lock.launch());
    ASSERT_TRUE(lock.showing());
    // The pointer wanders far, and keys are typed, while the keyboard is not ours.
    for (int i = 0; i < 5 && e2e::NowMs() - held < 7000; ++i) {
        ASSERT_TRUE(lock.display.mouseMove(100 + 120 * i, 150 + 60 * i));
        ASSERT_TRUE(lock.display.key("a"));
        const e2e::ScreenWatch watch =
            e2e::WatchScreenFor(lock.display, e2e::kNothingHappensMs, [](const e2e::Image& shot) {
                e2e::Box box;
                return !e2e::FindDialog(shot, &box);
            });
        EXPECT_GE(watch.changes, 2) << "the show stood still";
        EXPECT_EQ(watch.failed, 0)
            << "a prompt in " << watch.failed << " of " << watch.shots << " screenshots";
    }
    ASSERT_TRUE(lock.display.waitForOutput(holder, "taken_after_ms=", 20000));
    const std::string report = lock.display.output(holder);
    std::cout << report;
    const int taken = e2e::NumberAfter(report, "taken_after_ms");
    EXPECT_GE(taken, 0) << report;
    EXPECT_LE(taken, 200) << report;
    const std::string errors = lock.display.errors(lock.saver);
    const std::string waiting = "quorin: waiting for the keyboard grab\n";
    const size_t first = errors.find(waiting);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(waiting, first + 1), std::string::npos)
        << "said more than once: " << errors;
    EXPECT_TRUE(lock.unlock());
}

}  // namespace
