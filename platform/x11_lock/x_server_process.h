// The X server process at the other end of a local connection, as the
// kernel names it. Another client can kill the guardian's connection but not
// the server: a lost connection whose server still runs is taken again,
// while a server that has ended ends the lock, and the next server that gets
// the display's number (another session's) is never taken for it.
#pragma once

#include <sys/types.h>

namespace platform::x11 {

struct XServerProcess {
    pid_t pid = 0;  // 0: not known (a TCP connection, a server in another pid namespace)
    unsigned long long startedAt = 0;  // in clock ticks after boot: a pid used again differs here
    bool known() const { return pid > 0; }
    bool operator==(const XServerProcess& other) const {
        return pid == other.pid && startedAt == other.startedAt;
    }
};

// The process that holds the other end of the socket `connection`.
XServerProcess PeerProcess(int connection);
// True only when `server` is known and has ended: its pid is gone, left as a
// zombie, or taken by a later process. A process that cannot be looked at
// counts as running.
bool HasEnded(const XServerProcess& server);

}  // namespace platform::x11
