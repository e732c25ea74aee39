#include "platform/x11_lock/x_server_process.h"

#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::x11 {

namespace {

struct ProcessState {
    bool read = false;
    char state = '?';
    unsigned long long startedAt = 0;
};

// From /proc/<pid>/stat: the state is the field after the name, the start
// time the 22nd field. The name, in parentheses, may hold blanks and
// parentheses of its own; the last ')' ends it.
ProcessState StateOf(pid_t pid) {
    ProcessState state;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return state;
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return state;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string skipped;
    fields >> state.state;
    // Fields 4 to 21 lie between the state and the start time.
    for (int field = 4; field <= 21; ++field) fields >> skipped;
    state.read = static_cast<bool>(fields >> state.startedAt);
    return state;
}

}  // namespace

XServerProcess PeerProcess(int connection) {
    XServerProcess server;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return server;
    const ProcessState state = StateOf(peer.pid);
    if (!state.read) return server;
    server.pid = peer.pid;
    server.startedAt = state.startedAt;
    return server;
}

bool HasEnded(const XServerProcess& server) {
    if (!server.known()) return false;
    if (kill(server.pid, 0) != 0 && errno == ESRCH) return true;
    const ProcessState state = StateOf(server.pid);
    if (!state.read) return false;
    return state.state == 'Z' || state.state == 'X' || state.startedAt != server.startedAt;
}

}  // namespace platform::x11
