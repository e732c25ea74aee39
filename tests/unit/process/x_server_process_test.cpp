// A server is told by the process that listens at the other end of the
// connection, and it has ended only when that process has: gone, left a
// zombie, or its pid taken by a later process. What cannot be known never
// counts as ended.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/x11_lock/x_server_process.h"

namespace {

using platform::x11::HasEnded;
using platform::x11::PeerProcess;
using platform::x11::XServerProcess;

// An address in the abstract namespace, of this test process alone.
sockaddr_un TestAddress(socklen_t& size) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "quorin-x-server-process-test-" + std::to_string(getpid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// A child listening as a local X server does, until it is killed.
class ListeningChild {
public:
    ListeningChild() {
        int ready[2];
        if (pipe(ready) != 0) return;
        socklen_t size = 0;
        const sockaddr_un address = TestAddress(size);
        pid_ = fork();
        if (pid_ == 0) {
            const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
            if (bind(listening, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
                listen(listening, 1) != 0)
                _exit(1);
            (void)!write(ready[1], "r", 1);
            for (;;) pause();
        }
        close(ready[1]);
        char byte;
        const bool listening = pid_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (!listening) return;
        connection_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(connection_, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
            close(connection_);
            connection_ = -1;
        }
    }
    ~ListeningChild() {
        if (connection_ >= 0) close(connection_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    int connection() const { return connection_; }
    // Killed, and left a zombie until reap().
    void end() {
        kill(pid_, SIGKILL);
        siginfo_t info{};
        waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
    void reap() {
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }

private:
    pid_t pid_ = -1;
    int connection_ = -1;
    bool reaped_ = false;
};

enum class Then { Runs, EndsUnreaped, EndsAndIsReaped, PidTakenByALaterProcess };

struct EndCase {
    const char* name;
    Then then;
    bool ended;
};

class ServerProcess : public ::testing::TestWithParam<EndCase> {};

TEST_P(ServerProcess, HasEndedOnlyWhenTheListeningProcessHas) {
    ListeningChild server;
    ASSERT_GE(server.connection(), 0);
    XServerProcess seen = PeerProcess(server.connection());
    ASSERT_TRUE(seen.known());
    EXPECT_EQ(seen.pid, server.pid());
    switch (GetParam().then) {
    case Then::Runs:
        break;
    case Then::EndsUnreaped:
        server.end();
        break;
    case Then::EndsAndIsReaped:
        server.end();
        server.reap();
        break;
    case Then::PidTakenByALaterProcess:
        seen.startedAt -= 1;
        break;
    }
    EXPECT_EQ(HasEnded(seen), GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerProcess,
    ::testing::Values(EndCase{"Runs", Then::Runs, false},
                      EndCase{"EndsUnreaped", Then::EndsUnreaped, true},
                      EndCase{"EndsAndIsReaped", Then::EndsAndIsReaped, true},
                      EndCase{"PidTakenByALaterProcess", Then::PidTakenByALaterProcess, true}),
    [](const ::testing::TestParamInfo<EndCase>& c) { return std::string(c.param.name); });

TEST(ServerProcess, NoSocketNamesNoServerAndAnUnknownOneNeverEnds) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const XServerProcess none = PeerProcess(ends[0]);
    close(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(none.known());
    EXPECT_FALSE(HasEnded(none));
}

}  // namespace
