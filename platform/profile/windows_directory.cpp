// The Windows directory stands in a per-user configuration folder.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel.h"
#include "platform/kernel/module_internal.h"

namespace platform {

namespace {

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

// Creates each missing folder of the path, private to the user.
void MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string WindowsDirectory() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    std::string base =
        configHome && configHome[0] == '/' ? configHome : HomeDirectory() + "/.config";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string folder = base + "/quorin";
    MakeFolders(folder);
    return folder;
}

std::string ResolveProfilePath(LPCSTR file) {
    if (!file || !file[0]) return std::string();
    if (std::strchr(file, '/')) return file;
    return WindowsDirectory() + "/" + file;
}

}  // namespace platform

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::string folder = platform::WindowsDirectory();
    // Too small a buffer gets nothing; the result is then the size it needs.
    if (!buffer || folder.size() + 1 > size) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
