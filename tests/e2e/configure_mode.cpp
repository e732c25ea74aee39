// `quorin /c` on a real display: the centred grey dialog, a password set
// through it and asked for by the next show, and help in the
// change-password dialog only.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

// Each test gets its own display and runs the program on it; the helpers act on whichever process
// program holds at the time.
class ConfigureMode : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a display
    // that did not start.
    void SetUp() override { ASSERT_TRUE(display.ok()) << "Xvfb did not start"; }

    // Starts `quorin /c` and waits for its dialog.
    e2e::Box start() {
        // The check below is an EXPECT because ASSERT macros need a function that returns void.
        // Without a dialog the test therefore goes on with a default box.
        program = display.run({kQuorin, "/c"});
        e2e::Box box;
        EXPECT_TRUE(waitForDialog(&box)) << "no dialog; stderr: " << display.errors(program);
        return box;
    }
    // Without a condition any dialog will do. With one, FindDialog fills the box first and the
    // condition then judges it, so a rejected dialog also overwrites the caller's box.
    bool waitForDialog(e2e::Box* box, const std::function<bool(const e2e::Box&)>& which = nullptr) {
        return display.waitForScreen(
            [&](const e2e::Image& shot) {
                return e2e::FindDialog(shot, box) && (!which || which(*box));
            },
            5000);
    }
    ::testing::AssertionResult endsWith(int expected) {
        return e2e::EndsWith(display, program, expected);
    }
    // A missing file gives an empty string, so the searches in it fail and no error is raised
    // here.
    std::string controlIni() const {
        std::ifstream in(display.configDir() + "/quorin/control.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The program's visible X windows, as xdotool lists them.
    int windowCount() {
        const std::string list = display.home() + "/windows.txt";
        e2e::Process search = e2e::Process::start(
            {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program.pid())},
            display.environment(), list);
        // The list is read only after the search has ended, as it could still be incomplete
        // before.
        search.wait(5000);
        std::ifstream in(list);
        int lines = 0;
        // Adds 1 for each line that is not empty, so no window found gives 0.
        for (std::string line; std::getline(in, line);) lines += !line.empty();
        return lines;
    }

    e2e::Display display{1024, 768};
    // Declared after the display and so destroyed before it, while the display still exists.
    e2e::Process program;
};

TEST_F(ConfigureMode, ShowsTheCentredGreyDialogAndCancelWritesNothing) {
    const e2e::Box box = start();
    e2e::Image shot = display.screenshot();
    e2e::KeepScreenshot(shot, "configure");
    // 512 and 384 are the middle of the 1024 by 768 display; 2 pixels of rounding are allowed.
    EXPECT_NEAR((box.left + box.right) / 2, 512, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, 384, 2);
    // 216 x 134 dialog units of an 8-point font.
    EXPECT_GT(box.width(), 280);
    EXPECT_GT(box.height(), 180);
    // The face just inside the bottom corners is light grey.
    EXPECT_EQ(shot.at(box.left + 6, box.bottom - 6), 0xC0C0C0u);
    EXPECT_EQ(shot.at(box.right - 6, box.bottom - 6), 0xC0C0C0u);
    ASSERT_TRUE(display.key("Escape"));
    // A configure run is expected to end with 1 even when it is cancelled.
    EXPECT_TRUE(endsWith(1));
    EXPECT_FALSE(std::ifstream(display.configDir() + "/quorin/control.ini").good());
}

TEST_F(ConfigureMode, PasswordSetHereIsAskedForByTheShow) {
    const e2e::Box configure = start();
    // Switches the protection on, which the file must later show as PWProtected=1.
    ASSERT_TRUE(display.key("alt+w"));  // Kenn&wortschutz
    ASSERT_TRUE(display.key("alt+k"));  // &Kennwort einstellen...
    e2e::Box change;
    // The configure dialog can still be found at first, so only a box that differs from it counts
    // as the new dialog.
    ASSERT_TRUE(waitForDialog(&change, [&](const e2e::Box& b) { return !(b == configure); }))
        << "no change-password dialog";
    e2e::KeepScreenshot(display.screenshot(), "change-password");
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Tab"));
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    e2e::Box back;
    // Waits until the first dialog is found at its old place, so that the next Enter does not go
    // to the change-password dialog.
    ASSERT_TRUE(waitForDialog(&back, [&](const e2e::Box& b) { return b == configure; }));
    // The focus is on OK again: Enter confirms.
    ASSERT_TRUE(display.key("Return"));
    ASSERT_TRUE(endsWith(1));
    // Read only after the program has ended, when its settings must have been written.
    const std::string ini = controlIni();
    // "abc" in its stored form, worked out by hand in the scrambler's unit test.
    EXPECT_NE(ini.find("[ScreenSaver]"), std::string::npos) << ini;
    // The line break in the pattern pins the end of the value, so a longer stored password would
    // not match.
    EXPECT_NE(ini.find("Password=*(C\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PWProtected=1\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Tonausgabe=0\n"), std::string::npos) << ini;

    ASSERT_TRUE(display.mouseMove(400, 300));
    // From here on program is the show, and endsWith below waits for that process.
    program = display.run({kQuorin, "/s"});
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000));
    ASSERT_TRUE(display.key("space"));
    e2e::Box prompt;
    ASSERT_TRUE(waitForDialog(&prompt)) << "no password prompt";
    // The password was set in small letters and is typed in capitals here, so the prompt has to
    // accept either case.
    ASSERT_TRUE(display.type("ABC"));
    ASSERT_TRUE(display.key("Return"));
    // The show ends with 0, where the configure run ended with 1.
    EXPECT_TRUE(endsWith(0));
}

TEST_F(ConfigureMode, HelpComesFromTheChangePasswordDialogOnly) {
    // Written before the start, so that the dialog opens with the protection already set.
    ASSERT_TRUE(e2e::WriteControlIni(display, "[ScreenSaver.Quorin]\nPWProtected=1\n"));
    const e2e::Box configure = start();
    // Later counts are compared with this one, so the test does not depend on how many windows the
    // program shows by itself.
    const int alone = windowCount();
    ASSERT_GE(alone, 1);

    // F1 in the configure dialog is taken and shows nothing.
    const e2e::Image before = display.screenshot();
    ASSERT_TRUE(display.key("F1"));
    ASSERT_TRUE(display.key("shift+F1"));
    // The condition never holds, so this waits the full time and gives a wrongly opened window the
    // chance to appear.
    e2e::Poll([] { return false; }, 700);
    EXPECT_EQ(windowCount(), alone);
    // The box takes in both end pixels, 0 to 1023 and 0 to 767, and so covers the whole display.
    EXPECT_EQ(e2e::ChangedInside(before, display.screenshot(), e2e::Box{0, 0, 1023, 767}), 0);

    // F1 in the change-password dialog opens help; Cancel closes both.
    ASSERT_TRUE(display.key("alt+k"));
    e2e::Box change;
    ASSERT_TRUE(waitForDialog(&change, [&](const e2e::Box& b) { return !(b == configure); }));
    // Counted while the dialog is open and before F1, so that exactly one more window means help.
    const int withDialog = windowCount();
    ASSERT_TRUE(display.key("F1"));
    EXPECT_TRUE(e2e::Poll([&] { return windowCount() == withDialog + 1; }, 5000))
        << "no help window after F1";
    e2e::KeepScreenshot(display.screenshot(), "help");
    // Clicks near the top left corner of the change-password dialog, so that the Escape below goes
    // to it and not to the help window.
    ASSERT_TRUE(display.xdotool({"mousemove", std::to_string(change.left + 30),
                                 std::to_string(change.top + 8), "click", "1"}));
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(e2e::Poll([&] { return windowCount() == alone; }, 5000))
        << "help or the dialog stayed after Cancel";

    // So does the "&Hilfe" button.
    ASSERT_TRUE(display.key("alt+k"));
    // Finds the dialog anew, because the click below is placed from its box; the count in
    // withDialog is reused from the first opening.
    ASSERT_TRUE(waitForDialog(&change, [&](const e2e::Box& b) { return !(b == configure); }));
    ASSERT_TRUE(display.key("alt+h"));
    EXPECT_TRUE(e2e::Poll([&] { return windowCount() == withDialog + 1; }, 5000))
        << "no help window after the Help button";
    ASSERT_TRUE(display.xdotool({"mousemove", std::to_string(change.left + 30),
                                 std::to_string(change.top + 8), "click", "1"}));
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(e2e::Poll([&] { return windowCount() == alone; }, 5000));
    // Only the configure dialog is left by now, so this Escape ends the program.
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(endsWith(1));
}

}  // namespace
