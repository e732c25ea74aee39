// A temporary Windows directory for one test: XDG_CONFIG_HOME points at a
// fresh folder, and control.ini in it can be written and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ControlIniHome {
public:
    ControlIniHome()
    {
        char pattern[] = "/tmp/quorin-settings-XXXXXX";
        if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
        home_ = pattern;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    ~ControlIniHome() { std::filesystem::remove_all(home_); }
    ControlIniHome(const ControlIniHome&) = delete;
    ControlIniHome& operator=(const ControlIniHome&) = delete;

    std::string path() const { return home_ + "/quorin/control.ini"; }
    void write(const std::string& text) const
    {
        std::filesystem::create_directories(home_ + "/quorin");
        std::ofstream(path()) << text;
    }
    std::string read() const
    {
        std::ifstream in(path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists() const { return std::filesystem::exists(path()); }

private:
    std::string home_;
};
