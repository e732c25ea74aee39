#include "platform/wayland/wayland_guardian.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/show_guard/show_guard.h"
#include "platform/show_guard/show_link.h"

namespace platform::wayland {

namespace {

using guard::NowMs;
using guard::Say;

// The compositor's socket still takes connections: with it gone, the
// session is gone too, and there is nothing left to lock.
bool CompositorAnswers() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    wl_display* display = name && *name ? wl_display_connect(name) : nullptr;
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
}

class WaylandGuardian {
public:
    WaylandGuardian(char** argv, int toldLocked) : argv_(argv), toldLocked_(toldLocked) {}
    int run();

private:
    void startShow();
    // The show's end: its exit code when the guard ends with it, else nothing.
    bool showEnded(int status, int& code);
    void hearShow();
    long silenceDeadline() const;
    [[noreturn]] void endWithSession();

    char** argv_;
    pid_t show_ = -1;
    int link_ = -1;
    long showStartedAt_ = 0;
    long lastHeard_ = -1;  // the show's last message; -1 before its first
    bool killed_ = false;  // killed for its silence, its end is awaited
    bool everLocked_ = false;
    long nextStartAt_ = -1;
    long pause_ = 0;
    int toldLocked_;  // who waits to hear the session is locked; -1 for nobody
};

void WaylandGuardian::startShow() {
    nextStartAt_ = -1;
    const guard::StartedShow started = guard::StartShow(argv_, kWaylandGuardLinkVariable,
                                                        /*diesWithGuard=*/false);
    if (started.pid < 0) {
        nextStartAt_ = NowMs() + guard::kFirstPauseMs;
        return;
    }
    show_ = started.pid;
    link_ = started.link;
    showStartedAt_ = NowMs();
    lastHeard_ = -1;
    killed_ = false;
}

bool WaylandGuardian::showEnded(int status, int& code) {
    show_ = -1;
    if (link_ >= 0) close(link_);
    link_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // A show that never had the lock and ends with 0 (it found another
        // copy of ours running) locked nothing: no 0 for that.
        if (!everLocked_)
            Say("quorin: the show ended before the session was locked; nothing is locked\n");
        code = everLocked_ ? 0 : 1;
        return true;
    }
    char how[96];
    guard::DescribeEnd(status, how, sizeof how);
    if (!everLocked_) {
        // Nothing is locked: the show has said why, and the start fails with it.
        Say("quorin: the show ended with %s before the session was locked\n", how);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        return true;
    }
    if (!CompositorAnswers()) {
        Say("quorin: the show ended with %s and the Wayland compositor is gone\n", how);
        code = 1;
        return true;
    }
    Say("quorin: the show ended with %s; the session stays locked and the show starts again\n",
        how);
    pause_ = guard::NextPause(pause_, NowMs() - showStartedAt_, lastHeard_ >= 0);
    nextStartAt_ = NowMs() + pause_;
    return false;
}

void WaylandGuardian::hearShow() {
    char message[16];
    for (;;) {
        const ssize_t got = recv(link_, message, sizeof message, MSG_DONTWAIT);
        if (got > 0) {
            lastHeard_ = NowMs();
            for (ssize_t i = 0; i < got; ++i)
                if (message[i] == kLockedMessage) everLocked_ = true;
            if (everLocked_ && toldLocked_ >= 0) {
                (void)!write(toldLocked_, &kLockedMessage, 1);
                close(toldLocked_);
                toldLocked_ = -1;
            }
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            // The show is going; its end arrives as SIGCHLD.
            close(link_);
            link_ = -1;
        }
        return;
    }
}

long WaylandGuardian::silenceDeadline() const {
    return lastHeard_ < 0 ? showStartedAt_ + guard::kStartSilenceMs
                          : lastHeard_ + guard::kSilenceMs;
}

void WaylandGuardian::endWithSession() {
    // The show lets the compositor's lock go itself; a show that cannot is
    // ended all the same.
    if (link_ >= 0 && send(link_, &kEndMessage, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) {
        const long deadline = NowMs() + guard::kEndWaitMs;
        while (show_ > 0 && NowMs() < deadline) {
            if (waitpid(show_, nullptr, WNOHANG) == show_) show_ = -1;
            usleep(5000);
        }
    }
    guard::EndShow(show_);
    signal(SIGTERM, SIG_DFL);
    raise(SIGTERM);
    _exit(128 + SIGTERM);
}

int WaylandGuardian::run() {
    startShow();
    for (;;) {
        int timeout = -1;
        if (show_ < 0 && nextStartAt_ >= 0)
            timeout = guard::Sooner(timeout, nextStartAt_ - NowMs());
        if (show_ > 0 && !killed_)
            timeout = guard::Sooner(timeout, silenceDeadline() - NowMs() + 1);
        pollfd watched[2] = {{guard::WakeDescriptor(), POLLIN, 0}, {link_, POLLIN, 0}};
        poll(watched, link_ >= 0 ? 2 : 1, timeout);
        if (guard::DrainWakeUps()) endWithSession();
        if (link_ >= 0) hearShow();
        int status = 0;
        if (show_ > 0 && waitpid(show_, &status, WNOHANG) == show_) {
            int code = 0;
            if (showEnded(status, code)) return code;
        }
        // A show that no longer answers (stopped, or stuck) cannot take the
        // password; the compositor keeps the session locked meanwhile.
        if (show_ > 0 && !killed_ && NowMs() >= silenceDeadline()) {
            kill(show_, SIGKILL);
            killed_ = true;
            Say("quorin: the show stopped answering; it is ended and started again\n");
        }
        if (show_ < 0 && nextStartAt_ >= 0 && NowMs() >= nextStartAt_) startShow();
    }
}

// The process the caller started, while the guard runs on in the background:
// 0 once the guard says the session is locked, else the guard's own end.
int AwaitTheLock(int heard, pid_t guardian) {
    char byte = 0;
    ssize_t got;
    do got = read(heard, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1) return 0;
    int status = 0;
    if (waitpid(guardian, &status, 0) != guardian) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int RunWaylandGuardian(char** argv) {
    int toldLocked = -1;
    const char* returnWhenLocked = std::getenv(kReturnWhenLockedVariable);
    if (returnWhenLocked && std::strcmp(returnWhenLocked, "1") == 0) {
        unsetenv(kReturnWhenLockedVariable);
        int told[2];
        const pid_t guardian = pipe2(told, O_CLOEXEC) == 0 ? fork() : -1;
        if (guardian < 0) {
            Say("quorin: cannot lock the session: %s\n", std::strerror(errno));
            return 1;
        }
        if (guardian > 0) {
            close(told[1]);
            return AwaitTheLock(told[0], guardian);
        }
        close(told[0]);
        toldLocked = told[1];
    }
    // A session of its own, away from the terminal and its hang-up.
    setsid();
    if (!guard::InstallGuardSignals()) {
        Say("quorin: cannot lock the session: no pipe for the guard's signals\n");
        return 1;
    }
    return WaylandGuardian(argv, toldLocked).run();
}

}  // namespace platform::wayland
