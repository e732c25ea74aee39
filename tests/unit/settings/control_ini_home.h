// A temporary Windows directory for one test: XDG_CONFIG_HOME points at a
// fresh folder, and control.ini in it can be written and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

class ControlIniHome {
public:
    ControlIniHome() = default;
    ControlIniHome(const ControlIniHome&) = delete;
    ControlIniHome& operator=(const ControlIniHome&) = delete;

    std::string path() const { return home_ + "/quorin/control.ini"; }
    void write(const std::string& text) const {
        std::filesystem::create_directories(home_ + "/quorin");
        std::ofstream(path()) << text;
    }
    std::string read() const {
        std::ifstream in(path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists() const { return std::filesystem::exists(path()); }

    // Ways in which control.ini cannot be written; restoreHome undoes the
    // redirection of the first, the home's removal the rest.
    enum class Unwritable { FolderCannotBeMade, FifoInPlace, FolderInPlace };
    void makeUnwritable(Unwritable how) const {
        switch (how) {
        case Unwritable::FolderCannotBeMade:
            std::ofstream(home_ + "/blocker") << "a file where a folder would go";
            setenv("XDG_CONFIG_HOME", (home_ + "/blocker/config").c_str(), 1);
            break;
        case Unwritable::FifoInPlace:
            std::filesystem::create_directories(home_ + "/quorin");
            if (mkfifo(path().c_str(), 0600) != 0) ADD_FAILURE() << "cannot make a FIFO";
            break;
        case Unwritable::FolderInPlace:
            std::filesystem::create_directories(path());
            break;
        }
    }
    void restoreHome() const { setenv("XDG_CONFIG_HOME", home_.c_str(), 1); }

    // Every name below the home with its kind, and the bytes of regular files.
    std::string snapshot() const {
        std::string state;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_)) {
            state +=
                entry.path().string() + " " + std::to_string((int)entry.symlink_status().type());
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path());
                std::stringstream bytes;
                bytes << in.rdbuf();
                state.append(" ").append(bytes.str());
            }
            state += "\n";
        }
        return state;
    }

private:
    testsupport::TempConfigHome folder_{"quorin-settings"};
    const std::string home_ = folder_.path();
};
