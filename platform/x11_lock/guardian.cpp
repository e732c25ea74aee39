#include "platform/x11_lock/guardian.h"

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
#include <memory>
#include <string>

#include "platform/x11_lock/guardian_channel.h"
#include "platform/x11_lock/guardian_cover.h"
#include "platform/x11_lock/sleep_lock.h"
#include "platform/x11_lock/x11_copy_claim.h"

namespace platform::sdl {

namespace {

// The grabs are asked for again this often while another client holds either.
constexpr int kGrabRetryMs = 10;
// A show that ends sooner than this after its start, before it ever spoke,
// is started again only after a pause, which doubles with each such show in
// a row: a show that cannot start does not spin.
constexpr long kShortLifeMs = 1000;
constexpr long kFirstPauseMs = 250;
constexpr long kLongestPauseMs = 8000;
// How long a show asked to end with the session may take before it is killed.
constexpr long kEndWaitMs = 2000;

// What a terminal, a hang-up or a stray kill sends must not open the screen.
// SIGTERM ends the lock, as the end of a session must; the job-control
// signals would stop the guardian with the input held, the show starved.
constexpr int kIgnoredSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU};

int wakeUp[2] = {-1, -1};  // signals, written by the handlers, read by the loop
volatile sig_atomic_t ending = 0;

void OnSignal(int number) {
    if (number == SIGTERM) ending = 1;
    const int saved = errno;
    const char byte = 1;
    (void)!write(wakeUp[1], &byte, 1);
    errno = saved;
}

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool InstallSignals() {
    if (pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    for (int number : {SIGCHLD, SIGTERM}) sigaction(number, &action, nullptr);
    for (int number : kIgnoredSignals) signal(number, SIG_IGN);
    return true;
}

// One line on stderr, or none when it cannot be written at once: stderr may
// be a pipe that nobody reads, and the guardian never waits on it.
void Say(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (length <= 0 || poll(&out, 1, 0) != 1 || !(out.revents & POLLOUT)) return;
    (void)!write(STDERR_FILENO, line, std::min(static_cast<size_t>(length), sizeof line - 1));
}

void DescribeEnd(int status, char* text, size_t size) {
    if (WIFSIGNALED(status))
        std::snprintf(text, size, "signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::snprintf(text, size, "exit code %d", WEXITSTATUS(status));
}

// `timeout` for poll, shortened to `ms` from now at the latest.
int Sooner(int timeout, long ms) {
    const int wait = static_cast<int>(std::clamp(ms, 0L, 60000L));
    return timeout < 0 ? wait : std::min(timeout, wait);
}

class Guardian {
public:
    explicit Guardian(char** argv) : argv_(argv) {}
    bool reconnect();
    int run();

private:
    void startShow();
    [[noreturn]] void runShow(int link);
    void showEnded(int status);
    void hearShow();
    void forward();
    void holdInput();
    void replaceSilentShow();
    long silenceDeadline() const;
    void endLock();
    [[noreturn]] void endWithSession();
    int pollTimeout() const;

    char** argv_;
    std::unique_ptr<GuardianCover> cover_;
    pid_t show_ = -1;
    int link_ = -1;  // the guardian's end of the socket to the show
    long showStartedAt_ = 0;
    long lastHeard_ = -1;    // the show's last heartbeat; -1 before its first
    bool killed_ = false;    // the show was killed for its silence, its end is awaited
    long nextStartAt_ = -1;  // when no show runs: when to start one
    long pause_ = 0;         // before the next start, after shows that could not start
    bool reconnecting_ = false;
    bool toldWaiting_ = false;  // said once that another client holds the keyboard
    GuardianInputQueue input_;  // for the show, not yet handed over
};

bool Guardian::reconnect() {
    auto cover = std::make_unique<GuardianCover>();
    if (!cover->open(show_ < 0, input_)) return false;
    cover_ = std::move(cover);
    holdInput();
    return true;
}

void Guardian::runShow(int link) {
    fcntl(link, F_SETFD, 0);
    setenv(kGuardianLinkVariable, std::to_string(link).c_str(), 1);
    for (int number : {SIGCHLD, SIGTERM}) signal(number, SIG_DFL);
    // Out of the guardian's session, so that what is sent to its group
    // reaches the show only through the guardian; and never outliving it.
    const pid_t guardian = getppid();
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != guardian) _exit(127);
    // The same executable, also when its file has been replaced meanwhile.
    execv("/proc/self/exe", argv_);
    Say("quorin: cannot start the show: %s\n", std::strerror(errno));
    _exit(127);
}

void Guardian::startShow() {
    nextStartAt_ = -1;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        nextStartAt_ = NowMs() + kFirstPauseMs;
        return;
    }
    const pid_t child = fork();
    if (child == 0) runShow(pair[1]);
    close(pair[1]);
    if (child < 0) {
        close(pair[0]);
        nextStartAt_ = NowMs() + kFirstPauseMs;
        return;
    }
    DropSleepLock();
    show_ = child;
    link_ = pair[0];
    showStartedAt_ = NowMs();
    lastHeard_ = -1;
    killed_ = false;
    // The new show's window must come up over the cover, not be fought off.
    cover_->setOnTop(false);
}

void Guardian::showEnded(int status) {
    // First the screen, then everything else.
    cover_->setOnTop(true);
    char how[96];
    DescribeEnd(status, how, sizeof how);
    Say("quorin: the show ended with %s; the screen stays locked and the show starts again\n", how);
    show_ = -1;
    if (link_ >= 0) close(link_);
    link_ = -1;
    const bool failedToStart = lastHeard_ < 0 && NowMs() - showStartedAt_ < kShortLifeMs;
    pause_ = failedToStart ? std::min(kLongestPauseMs, pause_ ? pause_ * 2 : kFirstPauseMs) : 0;
    nextStartAt_ = NowMs() + pause_;
}

void Guardian::hearShow() {
    char message[16];
    for (;;) {
        const ssize_t got = recv(link_, message, sizeof message, MSG_DONTWAIT);
        if (got > 0) {
            lastHeard_ = NowMs();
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

// Input goes to the show only while both grabs are ours: else keys may go
// elsewhere while the pointer comes here, and a prompt would open that never
// sees what is typed. Keys typed while no show runs are dropped; what a busy
// or stopped show cannot take yet waits, the newest of it.
void Guardian::forward() {
    if (show_ < 0 || link_ < 0 || !cover_->grabbed()) {
        input_.clear();
        return;
    }
    while (!input_.empty()) {
        if (send(link_, &input_.front(), sizeof(ForwardedInput), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
            if (errno != EAGAIN && errno != EINTR) input_.clear();
            return;
        }
        input_.pop();
    }
}

void Guardian::holdInput() {
    if (cover_->lost() || cover_->grabbed()) return;
    if (cover_->grab()) {
        toldWaiting_ = false;
    } else if (cover_->keyboardHeldByOther() && !toldWaiting_) {
        Say("quorin: waiting for the keyboard grab\n");
        toldWaiting_ = true;
    }
}

long Guardian::silenceDeadline() const {
    return lastHeard_ < 0 ? showStartedAt_ + kStartSilenceMs : lastHeard_ + kSilenceMs;
}

// A show that no longer answers (stopped, or stuck) cannot take the
// password: it is killed, and its end starts a new one.
void Guardian::replaceSilentShow() {
    if (show_ < 0 || killed_ || NowMs() < silenceDeadline()) return;
    cover_->setOnTop(true);
    kill(show_, SIGKILL);
    killed_ = true;
    Say("quorin: the show stopped answering; it is ended and started again\n");
}

// The covers leave the screen before the grabs let go: no key typed after
// the end reaches a desktop that still looks locked.
void Guardian::endLock() {
    if (cover_->lost()) return;
    cover_->uncover();
    cover_->ungrab();
}

void Guardian::endWithSession() {
    if (show_ > 0) {
        kill(show_, SIGTERM);
        const long deadline = NowMs() + kEndWaitMs;
        while (waitpid(show_, nullptr, WNOHANG) == 0) {
            if (NowMs() > deadline) {
                kill(show_, SIGKILL);
                waitpid(show_, nullptr, 0);
                break;
            }
            usleep(10000);
        }
    }
    endLock();
    // Ended as the signal ends any program, so whoever sent it sees that.
    signal(SIGTERM, SIG_DFL);
    raise(SIGTERM);
    _exit(128 + SIGTERM);
}

int Guardian::pollTimeout() const {
    int timeout = -1;
    if (show_ < 0 && nextStartAt_ >= 0) timeout = Sooner(timeout, nextStartAt_ - NowMs());
    if (show_ > 0 && !killed_) timeout = Sooner(timeout, silenceDeadline() - NowMs() + 1);
    if (!cover_->grabbed() || reconnecting_) timeout = Sooner(timeout, kGrabRetryMs);
    return timeout;
}

int Guardian::run() {
    // The input is ours from before the first show until the end.
    startShow();
    for (;;) {
        const short toShow = input_.empty() ? POLLIN : POLLIN | POLLOUT;
        pollfd watched[3] = {
            {wakeUp[0], POLLIN, 0}, {cover_->connection(), POLLIN, 0}, {link_, toShow, 0}};
        poll(watched, link_ >= 0 ? 3 : 2, pollTimeout());
        char drained[64];
        while (read(wakeUp[0], drained, sizeof drained) > 0) {}
        if (ending) endWithSession();
        int status = 0;
        if (show_ > 0 && waitpid(show_, &status, WNOHANG) == show_) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                endLock();
                return 0;
            }
            showEnded(status);
        }
        cover_->handleEvents();
        forward();
        if (cover_->lost()) {
            if (!reconnecting_)
                Say("quorin: the guardian's X connection was dropped; it connects again\n");
            reconnecting_ = !reconnect();
        }
        holdInput();
        // Heard just before it is judged: a guardian that was itself held up
        // (stopped, or busy with a flood) takes no show for silent.
        if (link_ >= 0) hearShow();
        replaceSilentShow();
        if (show_ < 0 && nextStartAt_ >= 0 && NowMs() >= nextStartAt_) startShow();
    }
}

}  // namespace

std::optional<int> RunGuardian(char** argv) {
    // Held for as long as the guardian lives: it is the copy that runs here.
    // A configure dialog of ours does not keep the lock from starting; a show
    // or a lock of ours already on the screen does, and it says so.
    X11CopyClaim claim;
    if (claim.join(/*coversScreen=*/true).coveringScreen) {
        claim.leave();
        std::fputs("quorin: a copy of quorin already covers this display; no second lock starts\n",
                   stderr);
        return 0;
    }
    // A session of its own, away from the terminal and its hang-up. A
    // process that leads its group already cannot have one; it keeps its
    // group, which is as far from the terminal's signals as the ignored
    // signals need.
    setsid();
    Guardian guardian(argv);
    if (!InstallSignals() || !guardian.reconnect()) {
        claim.leave();
        return std::nullopt;
    }
    return guardian.run();
}

}  // namespace platform::sdl
