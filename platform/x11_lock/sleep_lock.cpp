#include "platform/x11_lock/sleep_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::x11 {

namespace {

bool released = false;

// The descriptor named by the variable; -1 when it names none that is open.
// Our own standard streams are never taken for it.
int SleepLockDescriptor() {
    const char* text = std::getenv("XSS_SLEEP_LOCK_FD");
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    if (*end != 0 || fd <= STDERR_FILENO || fd > 0x7FFFFFFF) return -1;
    return fcntl(static_cast<int>(fd), F_GETFD) == -1 ? -1 : static_cast<int>(fd);
}

// The descriptor, taken once per process; -1 when there is none (any more).
// What we start later must not be told of a lock that is gone.
int TakeSleepLock() {
    if (released) return -1;
    released = true;
    const int fd = SleepLockDescriptor();
    unsetenv("XSS_SLEEP_LOCK_FD");
    return fd;
}

}  // namespace

void ReleaseSleepLock(Display* shown) {
    const int fd = TakeSleepLock();
    if (fd < 0) return;
    XSync(shown, False);
    close(fd);
}

void DropSleepLock() {
    const int fd = TakeSleepLock();
    if (fd >= 0) close(fd);
}

}  // namespace platform::x11
