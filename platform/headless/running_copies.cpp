// Every running copy holds a shared lock on one file; a copy that finds it
// cannot lock that file alone knows that another runs. A second file is held
// only while a copy looks and joins, so two copies that start together cannot
// both find themselves alone.
#include "platform/headless/running_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::headless {

namespace {

std::string RuntimePath(const char* suffix) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/quorin-headless" + suffix;
    return "/tmp/quorin-" + std::to_string(getuid()) + "-headless" + suffix;
}

// -1 unless the file is a plain file of this user's: someone else's file in a
// shared folder is no lock of ours, and a symbolic link is never followed.
int OpenOwnFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool RunningCopyFiles::join() {
    leave();
    const int looking = OpenOwnFile(RuntimePath(".lock"));
    if (looking < 0) return false;
    flock(looking, LOCK_EX);
    const int share = OpenOwnFile(RuntimePath(".copies"));
    bool others = false;
    if (share >= 0) {
        others = flock(share, LOCK_EX | LOCK_NB) != 0;
        // Whoever else holds the file holds it shared, so this never waits.
        flock(share, LOCK_SH | LOCK_NB);
        share_ = share;
    }
    close(looking);
    return others;
}

void RunningCopyFiles::leave() {
    if (share_ >= 0) close(share_);
    share_ = -1;
}

}  // namespace platform::headless
