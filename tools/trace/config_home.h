// A throw-away configuration folder for one trace run: XDG_CONFIG_HOME points
// at it, so the program finds only the control.ini it was given and never
// touches the user's own.
#pragma once

#include <string>

class ConfigHome {
public:
    ConfigHome() = default;
    ~ConfigHome();
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    // Makes the folder and copies `iniFile` (when not empty) in as quorin/control.ini.
    // False, with `error` set, when that fails.
    bool create(const std::string& iniFile, std::string& error);

private:
    std::string root_;
};
