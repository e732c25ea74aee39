#include "tools/trace/config_home.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ConfigHome::~ConfigHome() {
    if (root_.empty()) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool ConfigHome::create(const std::string& iniFile, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "quorin-trace-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    root_ = pattern;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    // Each trace is a machine of its own: its instance lock must not meet
    // that of another trace or of a saver running for this user.
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    if (iniFile.empty()) return true;
    std::error_code failure;
    const fs::path folder = fs::path(root_) / "quorin";
    fs::create_directories(folder, failure);
    if (!failure) fs::permissions(folder, fs::perms::owner_all, failure);
    if (!failure) fs::copy_file(iniFile, folder / "control.ini", failure);
    if (failure) {
        error = "cannot use " + iniFile + " as control.ini: " + failure.message();
        return false;
    }
    return true;
}
