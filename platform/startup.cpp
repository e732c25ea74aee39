// The runtime start-up: the instance, the per-user instance lock, the
// program's main routine and what is left afterwards.
#include "platform/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

std::string DisplayName() {
    std::string name = CurrentBackend().name();
    if (name != "headless") {
        const char* display = std::getenv("DISPLAY");
        name = display && *display ? display : "nodisplay";
    }
    // The name becomes part of a file name.
    for (char& c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == ':' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

std::string LockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/quorin-" + DisplayName() + ".lock";
    return "/tmp/quorin-" + std::to_string(getuid()) + "-" + DisplayName() + ".lock";
}

// The lock of this user's running copy. flock dies with its process, so a
// crashed copy leaves no lock behind.
class InstanceLock {
public:
    InstanceLock() {
        fd_ = open(LockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat st;
        // Someone else's file in a shared folder is no lock of ours.
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
            close(fd_);
            fd_ = -1;
            return;
        }
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) othersRun_ = true;
    }
    ~InstanceLock() {
        if (fd_ >= 0) close(fd_);
    }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool othersRun() const { return othersRun_; }

private:
    int fd_ = -1;
    bool othersRun_ = false;
};

}  // namespace

std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

int RunProgram(const ModuleImage& module, const std::string& commandLine, MainRoutine main) {
    HINSTANCE instance = LoadModuleImage(module);
    InstanceLock lock;
    // Windows hands the handle of the running copy; the same module's handle stands for it.
    HINSTANCE previous = lock.othersRun() ? (instance ? instance : 1) : 0;
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back(0);
    int result = main(instance, previous, text.data(), SW_SHOWNORMAL);
    for (HWND window : TopLevelWindowsInZOrder()) {
        if (IsWindow(window)) DestroyWindow(window);
    }
    return result;
}

}  // namespace platform
