// Every profile test works in a fresh configuration folder of its own,
// never in the real home.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace profile_test {

class TempConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        // configHome_ is a member and so is fully built before SetUp runs.
        home = configHome_.path();
        folder = home + "/quorin";
    }
    // Tests may set this variable themselves; clearing it keeps their value out of the next test.
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    std::string path(const std::string& name = "control.ini") const { return folder + "/" + name; }

    void writeFile(const std::string& bytes, const std::string& name = "control.ini") const {
        std::filesystem::create_directories(folder);
        // Binary mode keeps "\r\n" and "\n" exactly as given. The stream closes on return, so the
        // bytes are in the file before the code under test opens it.
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    std::string readFile(const std::string& name = "control.ini") const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    unsigned mode(const std::string& file) const {
        struct stat info;
        // A masked mode is at most 0777, so this value can match no expected mode and a missing
        // file fails the comparison.
        if (stat(file.c_str(), &info) != 0) return 0xFFFF;
        return info.st_mode & 0777;
    }

    std::string home;
    std::string folder;

private:
    testsupport::TempConfigHome configHome_{"quorin-profile"};
};

}  // namespace profile_test
