// Scratch folders for tests. Making one is checked: a folder that cannot be
// made throws, which fails the test where it stands instead of letting it go
// on with an empty path and write beside the real files of the user.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh folder named `prefix` and six random characters, in `parent` (the
// system's temporary folder by default), removed with all it holds when the
// object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix,
                     const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                     std::strerror(errno));
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh folder that XDG_CONFIG_HOME names from now on, so that control.ini
// and the rest of the configuration are the test's own.
class TempConfigHome : public TempDir {
public:
    explicit TempConfigHome(const std::string& prefix) : TempDir(prefix) {
        setenv("XDG_CONFIG_HOME", path().c_str(), 1);
    }
};

}  // namespace testsupport
