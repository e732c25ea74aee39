// The tests' scratch folders: each fresh and private, gone afterwards with
// all it holds, and a folder that cannot be made stops the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the path outlives the inner scope, so the last check can look for the folder after
// both objects are destroyed.
TEST(TempDir, IsAFreshPrivateFolderRemovedWithItsContents) {
    std::string kept;
    {
        testsupport::TempDir one("quorin-support");
        // The same prefix is used twice while the first folder still exists, so the names can
        // differ only in what the class adds after the prefix.
        testsupport::TempDir two("quorin-support");
        kept = one.path();
        EXPECT_NE(one.path(), two.path());
        EXPECT_EQ(fs::path(one.path()).parent_path(), fs::temp_directory_path());
        // With a start position of 0, `rfind` can match only at the very beginning, so a result of
        // 0 means the name starts with the prefix and a dash.
        EXPECT_EQ(fs::path(one.path()).filename().string().rfind("quorin-support-", 0), 0u);
        ASSERT_TRUE(fs::is_directory(one.path()));
        EXPECT_TRUE(fs::is_empty(one.path()));
        struct stat info {};
        ASSERT_EQ(stat(one.path().c_str(), &info), 0);
        // The mask drops the file type bits. 0700 leaves the owner full access and group and
        // others none.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        fs::create_directories(one.path() + "/quorin/deeper");
        // The unnamed stream closes at the end of this statement. The folder then holds a file two
        // levels down, so removing it takes a recursive delete.
        std::ofstream(one.path() + "/quorin/deeper/control.ini") << "[S]\n";
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, ThatCannotBeMadeThrowsInsteadOfGivingAPath) {
    testsupport::TempDir scratch("quorin-support");
    const fs::path missing = fs::path(scratch.path()) / "missing";
    std::ofstream(scratch.path() + "/file") << "not a folder";
    // Two kinds of unusable parent: one that does not exist, which the constructor must not create
    // on the way, and one that is a regular file.
    for (const fs::path& parent : {missing, fs::path(scratch.path()) / "file"}) {
        SCOPED_TRACE(parent.string());
        EXPECT_THROW(testsupport::TempDir("quorin-support", parent), std::runtime_error);
    }
}

TEST(TempConfigHome, PointsTheConfigurationAtItself) {
    testsupport::TempConfigHome home("quorin-support");
    ASSERT_NE(getenv("XDG_CONFIG_HOME"), nullptr);
    EXPECT_EQ(std::string(getenv("XDG_CONFIG_HOME")), home.path());
}

}  // namespace
