/*
 * Checks where the emulated Windows directory lies: a quorin folder under XDG_CONFIG_HOME, or
 * under .config in HOME when that variable is missing or relative. The folder is created on demand
 * with mode 0700.
 */
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/module_internal.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using WindowsDirectoryTest = TempConfigHome;

TEST_F(WindowsDirectoryTest, LivesInThePrivateConfigFolder) {
    char buffer[512];
    UINT length = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, folder.c_str());
    EXPECT_EQ(length, folder.size());
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(platform::ResolveProfilePath("control.ini"), folder + "/control.ini");
}

TEST_F(WindowsDirectoryTest, TooSmallABufferGetsTheSizeNeeded) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The size needed counts the terminating null, unlike the length returned on success, and the
    // buffer is left alone.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), folder.size() + 1);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(WindowsDirectoryTest, MissingParentFoldersAreMadeToo) {
    // The trailing slash must not turn into a double one in the result.
    setenv("XDG_CONFIG_HOME", (home + "/deeper/config/").c_str(), 1);
    EXPECT_EQ(platform::WindowsDirectory(), home + "/deeper/config/quorin");
    EXPECT_EQ(mode(home + "/deeper/config/quorin"), 0700u);
}

TEST_F(WindowsDirectoryTest, RelativeConfigHomeFallsBackToHome) {
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ(platform::WindowsDirectory(), home + "/.config/quorin");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::WindowsDirectory(), home + "/.config/quorin");
    // HOME is not covered by the fixture's TearDown, so it is restored here.
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace profile_test
