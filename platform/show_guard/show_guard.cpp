/*
 * Forks the show, keeps a socket to it, ends it on request and turns signals into bytes that a
 * poll loop can wait for. InstallGuardSignals has to run first, because it makes the pipe that
 * OnSignal writes and that WakeDescriptor and DrainWakeUps expose. StartShow splits in two at the
 * fork: the child goes through RunShow into exec, the guard keeps the other socket end. NextPause
 * and Sooner only compute waits; the caller does the waiting.
 */
#include "platform/show_guard/show_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::guard {

namespace {

// SIGTERM ends the lock, as the end of a session must; the job-control
// signals would stop the guard with the screen held and the show starved.
constexpr int kIgnoredSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU};

int wakeUp[2] = {-1, -1};  // signals, written by the handlers, read by the loop
volatile sig_atomic_t ending = 0;

// The handler may interrupt code between a failed call and its look at errno, so errno is put
// back. When the pipe is full the byte is lost harmlessly, since the loop has bytes to wake for
// already.
void OnSignal(int number) {
    if (number == SIGTERM) ending = 1;
    const int saved = errno;
    const char byte = 1;
    (void)!write(wakeUp[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void RunShow(char** argv, const char* linkVariable, int link, bool diesWithGuard,
                          const char* program) {
    // The pair was made close-on-exec; without this the link would vanish at execv.
    fcntl(link, F_SETFD, 0);
    setenv(linkVariable, std::to_string(link).c_str(), 1);
    // Until execv the child still has the guard's handler and pipe, and a signal to it would wake
    // the guard.
    for (int number : {SIGCHLD, SIGTERM}) signal(number, SIG_DFL);
    // Out of the guard's session, so that what is sent to its group reaches
    // the show only through the guard.
    const pid_t guardian = getppid();
    setsid();
    if (diesWithGuard) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the guard died before prctl took effect, no death signal will come; a changed parent
        // gives that away.
        if (getppid() != guardian) _exit(127);
    }
    execv(program, argv);
    Say("quorin: cannot start the show: %s\n", std::strerror(errno));
    _exit(127);
}

}  // namespace

bool InstallGuardSignals() {
    if (wakeUp[0] < 0 && pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    for (int number : {SIGCHLD, SIGTERM}) sigaction(number, &action, nullptr);
    for (int number : kIgnoredSignals) signal(number, SIG_IGN);
    return true;
}

int WakeDescriptor() { return wakeUp[0]; }

bool DrainWakeUps() {
    char drained[64];
    // The pipe is non-blocking, so the read fails once it is empty and the loop ends.
    while (read(wakeUp[0], drained, sizeof drained) > 0) {}
    return ending != 0;
}

void Say(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    // vsnprintf gives the untruncated length, hence the cap at 255 bytes when writing.
    if (length <= 0 || poll(&out, 1, 0) != 1 || !(out.revents & POLLOUT)) return;
    (void)!write(STDERR_FILENO, line, std::min(static_cast<size_t>(length), sizeof line - 1));
}

void DescribeEnd(int status, char* text, size_t size) {
    if (WIFSIGNALED(status))
        std::snprintf(text, size, "signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::snprintf(text, size, "exit code %d", WEXITSTATUS(status));
}

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// A negative timeout means no limit, so Sooner(-1, 250) gives 250 and Sooner(100, 250) gives 100.
// A moment already past gives 0.
int Sooner(int timeout, long ms) {
    const int wait = static_cast<int>(std::clamp(ms, 0L, 60000L));
    return timeout < 0 ? wait : std::min(timeout, wait);
}

long NextPause(long pause, long life, bool spoke) {
    // Quick silent failures pause 250, 500, 1000, 2000, 4000, then 8000 ms each time.
    if (spoke || life >= kShortLifeMs) return 0;
    return std::min(kLongestPauseMs, pause ? pause * 2 : kFirstPauseMs);
}

StartedShow StartShow(char** argv, const char* linkVariable, bool diesWithGuard,
                      const char* program) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return {};
    const pid_t child = fork();
    if (child == 0) RunShow(argv, linkVariable, pair[1], diesWithGuard, program);
    // Were this end left open here, the guard would never see the link close when the show dies.
    close(pair[1]);
    if (child < 0) {
        close(pair[0]);
        return {};
    }
    return StartedShow{child, pair[0]};
}

void EndShow(pid_t show) {
    // To kill, 0 would mean the guard's own process group and -1 nearly every process.
    if (show <= 0) return;
    kill(show, SIGTERM);
    const long deadline = NowMs() + kEndWaitMs;
    while (waitpid(show, nullptr, WNOHANG) == 0) {
        if (NowMs() > deadline) {
            kill(show, SIGKILL);
            waitpid(show, nullptr, 0);
            return;
        }
        usleep(10000);
    }
}

void NameAfterCommand(const char* command) {
    if (!command || !*command) return;
    const char* name = std::strrchr(command, '/');
    name = name ? name + 1 : command;
    // A command ending in a slash leaves nothing to name, and the old name stays.
    if (*name) prctl(PR_SET_NAME, name, 0, 0, 0);
}

}  // namespace platform::guard
