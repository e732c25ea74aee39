// The window manager's close on a real display: the configure dialog takes
// it as Cancel; the protected show and its prompt ignore it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kPrograms = E2E_PROGRAM_DIR;

// Starts openbox on the display; success once it manages the screen.
::testing::AssertionResult StartOpenbox(e2e::Display& display, e2e::Process* openbox) {
    *openbox = display.run({"openbox"});
    const bool managing = e2e::Poll(
        [&] {
            return e2e::CommandOutput("DISPLAY=" + display.name() +
                                      " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                       .find("window id") != std::string::npos;
        },
        10000);
    if (!managing)
        return ::testing::AssertionFailure()
               << "openbox did not start: " << display.errors(*openbox);
    return ::testing::AssertionSuccess();
}

// Sends WM_DELETE_WINDOW to every window that takes it; gives how many did.
int AskEveryWindowToClose(e2e::Display& display) {
    e2e::Process asker = display.run({kPrograms + "/e2eprog_close_request"});
    if (!asker.wait(10000)) return -1;
    const std::string out = display.output(asker);
    const size_t at = out.find("asked=");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

bool DialogShows(e2e::Display& display, int timeoutMs) {
    e2e::Box box;
    return display.waitForScreen([&](const e2e::Image& s) { return e2e::FindDialog(s, &box); },
                                 timeoutMs);
}

struct CloseCase {
    const char* name;
    bool openbox;  // else no window manager runs
    bool altF4;    // else every window is asked by a client message
};

class ConfigureDialogClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ConfigureDialogClose, IsCancel) {
    const CloseCase& c = GetParam();
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    e2e::Process openbox;
    if (c.openbox) {
        ASSERT_TRUE(StartOpenbox(display, &openbox));
    }
    e2e::Process program = display.run({kQuorin, "/c"});
    ASSERT_TRUE(DialogShows(display, 5000)) << "no dialog; stderr: " << display.errors(program);
    if (c.openbox) {
        // Alt+F4 closes the window that openbox has given the focus.
        const std::string active =
            "DISPLAY=" + display.name() + " xdotool getactivewindow getwindowpid 2>/dev/null";
        ASSERT_TRUE(e2e::Poll(
            [&] { return std::atoi(e2e::CommandOutput(active).c_str()) == program.pid(); }, 5000))
            << "openbox did not focus the dialog";
    }
    if (c.altF4) {
        ASSERT_TRUE(display.key("alt+F4"));
    } else {
        ASSERT_GE(AskEveryWindowToClose(display), 1);
    }
    EXPECT_TRUE(e2e::EndsWith(display, program, 1));
    EXPECT_FALSE(std::ifstream(display.configDir() + "/quorin/control.ini").good())
        << "Cancel writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Desktop, ConfigureDialogClose,
                         ::testing::Values(CloseCase{"OpenboxAltF4", true, true},
                                           CloseCase{"ClientMessageAlone", false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(ProtectedShowClose, IsIgnoredByTheShowAndThePrompt) {
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    e2e::Process openbox, saver;
    ASSERT_TRUE(StartOpenbox(display, &openbox));
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, e2e::kProtectedByAbc, &saver));

    ASSERT_GE(AskEveryWindowToClose(display), 1);
    ASSERT_TRUE(e2e::WaitForScreenChanges(display, 3, 5000)) << "the show stopped drawing";
    EXPECT_TRUE(e2e::StillRunning(saver));
    EXPECT_FALSE(DialogShows(display, 300)) << "the close asked for the password";

    // The show holds the keyboard, so Alt+F4 reaches it as a key, which asks.
    ASSERT_TRUE(display.key("alt+F4"));
    ASSERT_TRUE(DialogShows(display, 5000)) << "no prompt";
    ASSERT_GE(AskEveryWindowToClose(display), 1);
    ASSERT_TRUE(display.key("alt+F4"));
    ASSERT_TRUE(e2e::WaitForScreenChanges(display, 3, 5000));
    EXPECT_TRUE(DialogShows(display, 300)) << "the prompt went";
    EXPECT_TRUE(e2e::StillRunning(saver));

    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    EXPECT_TRUE(e2e::EndsWith(display, saver, 0));
}

}  // namespace
