#include "platform/sdl/x11/guardian.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sdl/x11/guardian_cover.h"
#include "platform/sdl/x11/guardian_link.h"
#include "platform/sdl/x11/sleep_lock.h"
#include "platform/sdl/x11/x11_copy_claim.h"

namespace platform::sdl {

namespace {

// The guardian's grab is asked for again this often while no one holds the
// input; more often just after a show ended, when the X server lets go of
// the show's grabs and another client may be trying too.
constexpr int kGrabRetryMs = 10;
constexpr int kEagerGrabRetryMs = 1;
constexpr long kEagerGrabMs = 200;
// A show that ends sooner than this after its start, before it took the
// input, is started again only after a pause, which doubles with each such
// show in a row: a show that cannot start does not spin.
constexpr long kShortLifeMs = 1000;
constexpr long kFirstPauseMs = 250;
constexpr long kLongestPauseMs = 8000;
// How long a show may take over the input before the guardian lets go anyway.
constexpr long kTakeOverWaitMs = 1000;
// How long a show asked to end with the session may take before it is killed.
constexpr long kEndWaitMs = 2000;

int wakeUp[2] = {-1, -1};  // signals, written by the handlers, read by the loop
volatile sig_atomic_t endSignal = 0;

void OnSignal(int number) {
    if (number == SIGTERM || number == SIGINT) endSignal = number;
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
    for (int number : {SIGCHLD, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
    return true;
}

void DescribeEnd(int status, char* text, size_t size) {
    if (WIFSIGNALED(status))
        std::snprintf(text, size, "signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::snprintf(text, size, "exit code %d", WEXITSTATUS(status));
}

class Guardian {
public:
    explicit Guardian(char** argv) : argv_(argv) {}
    bool reconnect();
    int run();

private:
    void startShow();
    void showEnded(int status);
    void answerShow();
    void releaseInput();
    [[noreturn]] void endWithSession();
    int pollTimeout() const;

    char** argv_;
    std::unique_ptr<GuardianCover> cover_;
    pid_t show_ = -1;
    int link_ = -1;  // the guardian's end of the socket to the show
    long showStartedAt_ = 0;
    long showEndedAt_ = -kEagerGrabMs;
    long nextStartAt_ = -1;  // when no show runs: when to start one
    bool showHasInput_ = false;
    long releaseBy_ = -1;  // after a hand-over began: when to let go at the latest
    long pause_ = 0;       // before the next start, after shows that could not start
    bool reconnecting_ = false;
};

bool Guardian::reconnect() {
    auto cover = std::make_unique<GuardianCover>();
    if (!cover->open(!showHasInput_)) return false;
    cover_ = std::move(cover);
    return true;
}

void Guardian::startShow() {
    nextStartAt_ = -1;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        nextStartAt_ = NowMs() + kFirstPauseMs;
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        fcntl(pair[1], F_SETFD, 0);
        setenv(kGuardianLinkVariable, std::to_string(pair[1]).c_str(), 1);
        for (int number : {SIGCHLD, SIGTERM, SIGINT}) signal(number, SIG_DFL);
        // The same executable, also when its file has been replaced meanwhile.
        execv("/proc/self/exe", argv_);
        std::fprintf(stderr, "quorin: cannot start the show: %s\n", std::strerror(errno));
        _exit(127);
    }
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
    // The new show's window must come up over the cover, not be fought off.
    cover_->setOnTop(false);
}

void Guardian::showEnded(int status) {
    // First the screen and the input, then everything else.
    const bool cameUp = showHasInput_;
    showHasInput_ = false;
    releaseBy_ = -1;
    showEndedAt_ = NowMs();
    cover_->setOnTop(true);
    cover_->grab();
    char how[96];
    DescribeEnd(status, how, sizeof how);
    std::fprintf(
        stderr,
        "quorin: the show ended with %s; the screen stays locked and the show starts again\n", how);
    std::fflush(stderr);
    show_ = -1;
    if (link_ >= 0) close(link_);
    link_ = -1;
    const bool failedToStart = !cameUp && NowMs() - showStartedAt_ < kShortLifeMs;
    pause_ = failedToStart ? std::min(kLongestPauseMs, pause_ ? pause_ * 2 : kFirstPauseMs) : 0;
    nextStartAt_ = NowMs() + pause_;
}

void Guardian::answerShow() {
    char message = 0;
    const ssize_t got = read(link_, &message, 1);
    if (got <= 0) {
        // The show is going; its end arrives as SIGCHLD.
        close(link_);
        link_ = -1;
        return;
    }
    if (message == kAskForInput) {
        showHasInput_ = true;
        const std::string answer = kCoverFollows + std::to_string(cover_->grabWindow()) + "\n";
        send(link_, answer.data(), answer.size(), MSG_NOSIGNAL);
        releaseBy_ = NowMs() + kTakeOverWaitMs;
    } else if (message == kInputTaken) {
        releaseInput();
    }
}

// The show has taken the input, or has had time enough to: what the
// guardian still holds would keep the show from it.
void Guardian::releaseInput() {
    releaseBy_ = -1;
    cover_->ungrab();
}

void Guardian::endWithSession() {
    const int number = endSignal;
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
    // Ended as the signal ends any program, so whoever sent it sees that.
    signal(number, SIG_DFL);
    raise(number);
    _exit(128 + number);
}

int Guardian::pollTimeout() const {
    int timeout = -1;
    if (show_ < 0 && nextStartAt_ >= 0)
        timeout = static_cast<int>(std::max(0L, nextStartAt_ - NowMs()));
    if (releaseBy_ >= 0) {
        const int release = static_cast<int>(std::max(0L, releaseBy_ - NowMs()));
        timeout = timeout < 0 ? release : std::min(timeout, release);
    }
    if (!showHasInput_ && !cover_->grabbed()) {
        const int retry = NowMs() - showEndedAt_ < kEagerGrabMs ? kEagerGrabRetryMs : kGrabRetryMs;
        timeout = timeout < 0 ? retry : std::min(timeout, retry);
    }
    return timeout;
}

int Guardian::run() {
    // The input is ours from the start until the first show takes it.
    cover_->grab();
    startShow();
    for (;;) {
        pollfd watched[3] = {
            {wakeUp[0], POLLIN, 0}, {cover_->connection(), POLLIN, 0}, {link_, POLLIN, 0}};
        poll(watched, link_ >= 0 ? 3 : 2, pollTimeout());
        char drained[64];
        while (read(wakeUp[0], drained, sizeof drained) > 0) {}
        if (endSignal) endWithSession();
        int status = 0;
        if (show_ > 0 && waitpid(show_, &status, WNOHANG) == show_) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
            showEnded(status);
        }
        if (link_ >= 0 && (watched[2].revents & (POLLIN | POLLHUP))) answerShow();
        if (releaseBy_ >= 0 && NowMs() >= releaseBy_) releaseInput();
        cover_->handleEvents();
        if (cover_->lost()) {
            if (!reconnecting_)
                std::fputs("quorin: the guardian's X connection was dropped; it connects again\n",
                           stderr);
            reconnecting_ = !reconnect();
            if (reconnecting_) usleep(kGrabRetryMs * 1000);
        }
        if (!showHasInput_ && !cover_->grabbed()) cover_->grab();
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
    Guardian guardian(argv);
    if (!guardian.reconnect() || !InstallSignals()) {
        claim.leave();
        return std::nullopt;
    }
    return guardian.run();
}

}  // namespace platform::sdl
