#include "platform/x11_lock/guardian.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/show_guard/show_guard.h"
#include "platform/x11_lock/guardian_channel.h"
#include "platform/x11_lock/guardian_cover.h"
#include "platform/x11_lock/sleep_lock.h"
#include "platform/x11_lock/x11_copy_claim.h"
#include "platform/x11_lock/x_server_process.h"

namespace platform::x11 {

namespace {

// The grabs are asked for again this often while another client holds either.
constexpr int kGrabRetryMs = 10;

using guard::DescribeEnd;
using guard::NowMs;
using guard::Say;
using guard::Sooner;

class Guardian {
public:
    Guardian(char** argv, const char* showProgram, X11CopyClaim& claim)
        : argv_(argv), showProgram_(showProgram), claim_(claim) {}
    // The first cover, connected and claimed by RunGuardian, on the server
    // that the lock holds from then on. The shows without protection that
    // claim by `showsToEnd` are ended once the covers are over them.
    bool takeCover(std::unique_ptr<GuardianCover> cover,
                   const std::vector<unsigned long>& showsToEnd = {});
    bool reconnect();
    int run();

private:
    void startShow();
    void showEnded(int status);
    void hearShow();
    void forward();
    void holdInput();
    void replaceSilentShow();
    long silenceDeadline() const;
    void endLock();
    [[noreturn]] void endWithSession();
    int endWithServer();
    int pollTimeout() const;

    char** argv_;
    const char* showProgram_;
    X11CopyClaim& claim_;  // on the cover's connection, so it goes and comes back with it
    std::unique_ptr<GuardianCover> cover_;
    XServerProcess server_;  // the first cover's: every later one must be on it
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

bool Guardian::takeCover(std::unique_ptr<GuardianCover> cover,
                         const std::vector<unsigned long>& showsToEnd) {
    if (!cover_) server_ = PeerProcess(cover->connection());
    if (!cover->cover(show_ < 0, input_)) return false;
    cover_ = std::move(cover);
    // Such a show holds the keyboard and pointer the lock needs. Its
    // connection is ended after the covers are up and right before the grabs
    // are asked for, in the same batch of requests: the server lets go of its
    // grabs and grants ours in one go, and no key reaches the desktop between.
    if (!showsToEnd.empty()) {
        cover_->endClientsOf(showsToEnd);
        Say("quorin: the lock takes the place of the show without protection\n");
    }
    holdInput();
    return true;
}

// The lock is already on the screen: whatever copies the claim finds now,
// this one stays. Another server under the display's name is not ours to
// lock: it is let go at once, before anything of ours is on it.
bool Guardian::reconnect() {
    auto cover = std::make_unique<GuardianCover>();
    if (!cover->connect()) return false;
    if (server_.known() && PeerProcess(cover->connection()) != server_) return false;
    claim_.join(ClaimCover::Locks, cover->xcbConnection(), cover->defaultScreen());
    return takeCover(std::move(cover));
}

void Guardian::startShow() {
    nextStartAt_ = -1;
    const guard::StartedShow started = guard::StartShow(argv_, kGuardianLinkVariable,
                                                        /*diesWithGuard=*/true, showProgram_);
    if (started.pid < 0) {
        nextStartAt_ = NowMs() + guard::kFirstPauseMs;
        return;
    }
    const pid_t child = started.pid;
    const int link = started.link;
    DropSleepLock();
    show_ = child;
    link_ = link;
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
    pause_ = guard::NextPause(pause_, NowMs() - showStartedAt_, lastHeard_ >= 0);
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
    guard::EndShow(show_);
    endLock();
    // Ended as the signal ends any program, so whoever sent it sees that.
    signal(SIGTERM, SIG_DFL);
    raise(SIGTERM);
    _exit(128 + SIGTERM);
}

// With the server gone are the screen and the input the lock held: nothing
// is left to guard, and whoever started the lock learns that it did not end
// with the password.
int Guardian::endWithServer() {
    Say("quorin: the X server of the locked display has ended, and so does the lock\n");
    guard::EndShow(show_);
    show_ = -1;
    return 1;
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
        pollfd watched[3] = {{guard::WakeDescriptor(), POLLIN, 0},
                             {cover_->connection(), POLLIN, 0},
                             {link_, toShow, 0}};
        poll(watched, link_ >= 0 ? 3 : 2, pollTimeout());
        if (guard::DrainWakeUps()) endWithSession();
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
            if (HasEnded(server_)) return endWithServer();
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

std::optional<int> RunGuardian(char** argv, const char* showProgram) {
    // Held for as long as the guardian lives: it is the copy that runs here.
    // A configure dialog of ours does not keep the lock from starting, and a
    // show without protection gives way to it; a lock of ours already on the
    // screen keeps it from starting, and it says so.
    // The claim shares the cover's connection: one connection to set up, and
    // the claim is before the covers in the order the server sees them.
    auto cover = std::make_unique<GuardianCover>();
    if (!cover->connect()) return std::nullopt;
    X11CopyClaim claim;
    const CopiesFound found =
        claim.join(ClaimCover::Locks, cover->xcbConnection(), cover->defaultScreen());
    if (found.lockingScreen) {
        claim.leave();
        std::fputs("quorin: a lock of quorin already covers this display; no second lock starts\n",
                   stderr);
        return 0;
    }
    // A session of its own, away from the terminal and its hang-up. A
    // process that leads its group already cannot have one; it keeps its
    // group, which is as far from the terminal's signals as the ignored
    // signals need.
    setsid();
    Guardian guardian(argv, showProgram ? showProgram : guard::kThisProgram, claim);
    if (!guard::InstallGuardSignals() ||
        !guardian.takeCover(std::move(cover), found.showsClaimedBy)) {
        claim.leave();
        return std::nullopt;
    }
    return guardian.run();
}

}  // namespace platform::x11
