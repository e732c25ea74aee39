// `quorin /c` where no folder for control.ini can be made: setting a password
// says so in a message box, the change-password dialog stays open, and
// nothing on disk changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

// Every name under the folder that belongs to the saver's settings.
std::string SettingsFiles(const std::string& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (path.find("quorin/") != std::string::npos ||
            path.find("control.ini") != std::string::npos ||
            path.find("blocker") != std::string::npos)
            names += path + "\n";
    }
    return names;
}

TEST(FailedWrite, PasswordThatCannotBeStoredIsSaidAndTheDialogStays) {
    e2e::Display display{1024, 768};
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    // A file where the configuration folder would have to go.
    const std::string blocker = display.home() + "/blocker";
    std::ofstream(blocker) << "no folder here\n";
    const std::string before = SettingsFiles(display.home());

    e2e::Process program = display.run({kQuorin, "/c"}, {{"XDG_CONFIG_HOME", blocker + "/config"}});
    auto dialogOtherThan = [&](const std::vector<e2e::Box>& others, e2e::Box* found) {
        return display.waitForScreen(
            [&](const e2e::Image& shot) {
                if (!e2e::FindDialog(shot, found)) return false;
                for (const e2e::Box& other : others)
                    if (*found == other) return false;
                return true;
            },
            5000);
    };
    e2e::Box configure, change, box, again;
    ASSERT_TRUE(dialogOtherThan({}, &configure)) << display.errors(program);
    ASSERT_TRUE(display.key("alt+w"));
    ASSERT_TRUE(display.key("alt+k"));
    ASSERT_TRUE(dialogOtherThan({configure}, &change)) << "no change-password dialog";
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Tab"));
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    ASSERT_TRUE(dialogOtherThan({configure, change}, &box)) << "no message box";
    e2e::KeepScreenshot(display.screenshot(), "password-not-saved");
    ASSERT_TRUE(display.key("Return"));
    // Back in the change-password dialog, not in the configure dialog.
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& shot) { return e2e::FindDialog(shot, &again) && again == change; },
        5000))
        << "the change-password dialog closed";
    ASSERT_TRUE(display.key("Escape"));
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& shot) { return e2e::FindDialog(shot, &again) && again == configure; },
        5000));
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(e2e::EndsWith(display, program, 1));
    EXPECT_EQ(SettingsFiles(display.home()), before);
    std::ifstream kept(blocker);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "no folder here");
}

}  // namespace
