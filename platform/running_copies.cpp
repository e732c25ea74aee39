// Every running copy holds a shared lock on one file; a copy that finds it
// cannot lock that file alone knows that another runs. A second file is held
// only while a copy looks and joins, so two copies that start together cannot
// both find themselves alone.
#include "platform/running_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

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
    if (stem_.empty()) return false;
    const int looking = OpenOwnFile(stem_ + ".lock");
    if (looking < 0) return false;
    flock(looking, LOCK_EX);
    const int share = OpenOwnFile(stem_ + ".copies");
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

}  // namespace platform
