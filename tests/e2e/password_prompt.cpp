// The password prompt over the running show on a real display: where it
// sits, what each answer does, and that no input gets past it but the
// password.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

const std::string& kProtected = e2e::kProtectedByAbc;

class PasswordPrompt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e2e::StartShow(display, kQuorin, kProtected, &saver)); }

    // A key brings the prompt up; gives its box.
    e2e::Box openPrompt() {
        EXPECT_TRUE(display.key("space"));
        e2e::Box box;
        e2e::Image shot;
        EXPECT_TRUE(display.waitForScreen(
            [&](const e2e::Image& s) { return e2e::FindDialog(s, &box); }, 5000, &shot))
            << "no prompt; running " << e2e::StillRunning(saver);
        return box;
    }
    bool promptGone(int timeoutMs = 3000) {
        return display.waitForScreen(
            [&](const e2e::Image& s) {
                e2e::Box box;
                return !e2e::FindDialog(s, &box);
            },
            timeoutMs);
    }

    e2e::Display display{1024, 768};
    e2e::Process saver;
};

TEST_F(PasswordPrompt, SitsCentredOverTheShowThatGoesOn) {
    const e2e::Box box = openPrompt();
    const e2e::Image first = display.screenshot();
    e2e::KeepScreenshot(first, "prompt");
    EXPECT_NEAR((box.left + box.right) / 2, 512, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, 384, 2);
    // About 170 x 90 dialog units of an 8-point font.
    EXPECT_GT(box.width(), 200);
    EXPECT_GT(box.height(), 120);
    ASSERT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    const e2e::Image later = display.screenshot();
    EXPECT_GT(e2e::ChangedOutside(first, later, box), 10) << "the stars stood still";
    // Only the edit's caret blinks in there.
    EXPECT_LT(e2e::ChangedInside(first, later, box), 40) << "the show drew over the prompt";
    EXPECT_TRUE(e2e::StillRunning(saver));
}

TEST_F(PasswordPrompt, EscapeKeepsTheShow) {
    openPrompt();
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(promptGone());
    EXPECT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    EXPECT_TRUE(e2e::StillRunning(saver));
}

TEST_F(PasswordPrompt, AltF4InThePromptDoesNothing) {
    openPrompt();
    ASSERT_TRUE(display.key("alt+F4"));
    const e2e::ScreenWatch watch =
        e2e::WatchScreenFor(display, e2e::kNothingHappensMs, [](const e2e::Image& shot) {
            e2e::Box box;
            return e2e::FindDialog(shot, &box);
        });
    EXPECT_GE(watch.changes, 2) << "the show stood still";
    EXPECT_EQ(watch.failed, 0) << "the prompt was gone in " << watch.failed << " of " << watch.shots
                               << " screenshots";
    EXPECT_TRUE(e2e::StillRunning(saver));
}

TEST_F(PasswordPrompt, WrongPasswordBoxThenTheShowRunsOn) {
    const e2e::Box prompt = openPrompt();
    ASSERT_TRUE(display.type("falsch"));
    ASSERT_TRUE(display.key("Return"));
    // The wrong-password box comes up over the prompt and takes the activation.
    e2e::Image shot;
    e2e::Box wrongBox;
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return e2e::FindDialog(s, &wrongBox) && !(wrongBox == prompt); },
        5000, &shot))
        << "no wrong-password box";
    EXPECT_LT(wrongBox.width(), prompt.width() + 40);
    e2e::KeepScreenshot(shot, "wrong-password");
    ASSERT_TRUE(display.key("Return"));
    EXPECT_TRUE(promptGone());
    EXPECT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    EXPECT_TRUE(e2e::StillRunning(saver));
    // The next key asks afresh, once the second after a wrong password, in
    // which keys are dropped, is over.
    e2e::Poll([] { return false; }, 1000);
    const e2e::Box again = openPrompt();
    EXPECT_EQ(again.left, prompt.left);
    EXPECT_EQ(again.top, prompt.top);
}

TEST_F(PasswordPrompt, RightPasswordInOtherCaseEndsTheSaver) {
    openPrompt();
    ASSERT_TRUE(display.type("AbC"));
    ASSERT_TRUE(display.key("Return"));
    int code = -1;
    ASSERT_TRUE(saver.wait(5000, &code)) << "still running";
    EXPECT_EQ(code, 0) << display.errors(saver);
}

TEST_F(PasswordPrompt, BurstOfRandomInputNeitherCrashesNorEndsTheShow) {
    openPrompt();
    // Letters that cannot spell the password, keys that close, switch and
    // confirm, and clicks anywhere.
    std::mt19937 random(2026);
    const std::vector<std::string> keys = {
        "Return",  "Escape", "Tab",    "shift+Tab", "space",       "BackSpace", "alt+F4", "F1",
        "alt+Tab", "Left",   "Delete", "alt+k",     "ctrl+Escape", "super",     "F10"};
    int actions = 0;
    while (actions < 2000) {
        std::vector<std::string> chain;
        for (int i = 0; i < 100; ++i, ++actions) {
            const int kind = (int)(random() % 10);
            if (kind < 4) {
                chain.insert(chain.end(),
                             {"key", "--delay", "1", std::string(1, (char)('d' + random() % 23))});
            } else if (kind < 7) {
                chain.insert(chain.end(), {"key", "--delay", "1", keys[random() % keys.size()]});
            } else {
                // xdotool waits 100 ms after a click unless told otherwise.
                chain.insert(chain.end(), {"mousemove", std::to_string(random() % 1024),
                                           std::to_string(random() % 768), "click", "--delay", "1",
                                           std::to_string(1 + random() % 3)});
            }
        }
        ASSERT_TRUE(display.xdotool(chain)) << "after " << actions << " actions";
        ASSERT_TRUE(e2e::StillRunning(saver))
            << "ended after " << actions << " actions; stderr: " << display.errors(saver);
    }
    // Whatever is up now is answered. A key in the second after a wrong
    // password is dropped and one after it opens the prompt anew, so Escape
    // goes on, a second and a little apart, until no dialog shows.
    bool answered = false;
    for (int i = 0; i < 6 && !answered; ++i) {
        display.key("Escape");
        e2e::Poll([] { return false; }, 1300);
        answered = promptGone(500);
    }
    ASSERT_TRUE(answered) << "a dialog stays up";
    EXPECT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    ASSERT_TRUE(e2e::StillRunning(saver));
    // And the password still ends it.
    openPrompt();
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    int code = -1;
    ASSERT_TRUE(saver.wait(5000, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace
