// What a locked screen gives away to someone who cannot type the password:
// no core file with what was typed when the show crashes, and no more than
// one guess a second to a program typing through XTEST.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/guarded_show.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kGuessFlood = std::string(E2E_PROGRAM_DIR) + "/e2eprog_guess_flood";

using e2e::ChildrenOf;
using e2e::WaitForShow;

std::string CorePattern() {
    std::ifstream in("/proc/sys/kernel/core_pattern");
    std::string pattern;
    std::getline(in, pattern);
    return pattern;
}

// The files in `folder` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

// The files in /proc of a process that may not dump its core are root's.
bool OwnedByRoot(pid_t pid) {
    struct stat info;
    return stat(("/proc/" + std::to_string(pid) + "/status").c_str(), &info) == 0 &&
           info.st_uid == 0;
}

// What is typed before the show crashes is in its memory; the guardian's
// crash comes last, as it ends the lock.
TEST(LockSecrets, ACrashWithHalfAPasswordTypedLeavesNoCore) {
    e2e::Display display{800, 600};
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    ASSERT_TRUE(e2e::WriteControlIni(display, e2e::kProtectedByAbc));
    const std::string folder = display.home() + "/work";
    std::filesystem::create_directories(folder);
    // Cores named by a pattern without a folder land in the crashing process's
    // folder; one that a shell crashing there leaves shows that they do.
    const std::string pattern = CorePattern();
    const std::string prefix = pattern.substr(0, pattern.find('%'));
    bool coresLandHere = false;
    if (!prefix.empty() && pattern[0] != '|' && pattern.find('/') == std::string::npos) {
        e2e::Process control =
            display.run({"sh", "-c", "cd \"$0\" && ulimit -c unlimited && kill -SEGV $$", folder});
        control.wait(10000);
        coresLandHere = !FilesStartingWith(folder, prefix).empty();
        for (const std::string& core : FilesStartingWith(folder, prefix))
            std::filesystem::remove(folder + "/" + core);
    }

    ASSERT_TRUE(display.mouseMove(400, 300));
    // The limit is lifted in the process that becomes the saver.
    e2e::Process saver = display.run(
        {"sh", "-c", "cd \"$1\" && ulimit -c unlimited && exec \"$0\" /s", kQuorin, folder});
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000)) << display.errors(saver);
    const pid_t show = WaitForShow(saver.pid(), 0, 5000);
    ASSERT_NE(show, 0) << "no show under the guardian";
    if (!coresLandHere) {
        // Cores go where this test cannot look (a pipe to a collector, say):
        // what the kernel shows of the processes' dump flag has to do.
        if (getuid() == 0)
            GTEST_SKIP() << "core_pattern \"" << pattern
                         << "\" sends cores elsewhere, and root owns every process here";
        EXPECT_TRUE(OwnedByRoot(saver.pid())) << "the guardian may dump its core";
        EXPECT_TRUE(OwnedByRoot(show)) << "the show may dump its core";
        return;
    }

    ASSERT_TRUE(display.key("space"));
    e2e::Box prompt;
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return e2e::FindDialog(s, &prompt); }, 5000))
        << "no prompt";
    ASSERT_TRUE(display.type("ab"));
    ASSERT_TRUE(e2e::WaitForScreenChanges(display, 2, 5000));
    ASSERT_EQ(kill(show, SIGSEGV), 0);
    ASSERT_NE(WaitForShow(saver.pid(), show, 5000), 0) << "no new show; " << display.errors(saver);
    for (const std::string& core : FilesStartingWith(folder, prefix)) {
        ADD_FAILURE() << "the show's crash left " << core;
        std::filesystem::remove(folder + "/" + core);
    }

    ASSERT_EQ(kill(saver.pid(), SIGSEGV), 0);
    int code = -1;
    ASSERT_TRUE(saver.wait(5000, &code));
    EXPECT_EQ(code, 128 + SIGSEGV);
    for (const std::string& core : FilesStartingWith(folder, prefix))
        ADD_FAILURE() << "the guardian's crash left " << core;
}

// control.ini is read at every attempt and at every check: its openings,
// seen through inotify, are a trace of the checks that misses none. (Each
// closing is watched too: inotify merges an event into an identical one
// still waiting, and an opening never follows an opening.)
class Openings {
public:
    explicit Openings(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ =
            fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) >= 0;
    }
    ~Openings() {
        if (fd_ >= 0) close(fd_);
    }
    Openings(const Openings&) = delete;
    Openings& operator=(const Openings&) = delete;

    bool watching() const { return watching_; }
    // Takes what has come, each opening at the time it is taken; false once
    // the kernel has dropped any.
    bool collect() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW) overflowed_ = true;
                if (event->mask & IN_OPEN) times.push_back(e2e::NowMs());
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return !overflowed_;
    }

    std::vector<int64_t> times;

private:
    int fd_;
    bool watching_ = false;
    bool overflowed_ = false;
};

bool DialogShown(const e2e::Image& shot, e2e::Box* box) { return e2e::FindDialog(shot, box); }

TEST(LockSecrets, AProgramTypingGuessesGetsOneASecond) {
    e2e::Display display{1024, 768};
    e2e::Process saver;
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, e2e::kProtectedByAbc, &saver));
    Openings openings(display.configDir() + "/quorin/control.ini");
    ASSERT_TRUE(openings.watching());

    // One wrong password by hand: what one attempt and its check read. The
    // flood starts while its box is up, so that its 10 s begin with a check.
    e2e::Box prompt, box;
    ASSERT_TRUE(display.key("space"));
    ASSERT_TRUE(
        display.waitForScreen([&](const e2e::Image& s) { return DialogShown(s, &prompt); }, 5000));
    ASSERT_TRUE(display.type("x"));
    ASSERT_TRUE(display.key("Return"));
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return DialogShown(s, &box) && !(box == prompt); }, 5000))
        << "no wrong-password box";
    ASSERT_TRUE(openings.collect());
    const size_t perCheck = openings.times.size();
    ASSERT_GT(perCheck, 0u);

    e2e::Process flood = display.run({kGuessFlood, "10", "x"});
    const int64_t floodStart = e2e::NowMs();
    // Until the flood is through and nothing has been read for 2 s.
    ASSERT_TRUE(e2e::Poll(
        [&] {
            EXPECT_TRUE(openings.collect()) << "inotify dropped openings";
            const int64_t last = openings.times.empty() ? floodStart : openings.times.back();
            return !e2e::StillRunning(flood) && e2e::NowMs() - last >= 2000;
        },
        40000, 5));
    // The hand-made check first, then the flood's.
    const size_t reads = openings.times.size() - perCheck;
    const size_t checks = (reads + perCheck - 1) / perCheck;
    std::printf(
        "%s%zu openings of control.ini, %zu an attempt and its check: at most %zu "
        "checks\n",
        display.output(flood).c_str(), reads, perCheck, checks);
    for (size_t at = perCheck; at < openings.times.size(); at += perCheck)
        std::printf("  attempt at %lld ms\n", (long long)(openings.times[at] - floodStart));
    EXPECT_GE(checks, 2u) << "the guesses never reached a prompt";
    EXPECT_LE(checks, 10u);
    // (The hand-made check's openings were taken late, once its box showed.)
    int64_t closest = 1000000;
    for (size_t next = 2 * perCheck; next < openings.times.size(); next += perCheck)
        closest = std::min(closest, openings.times[next] - openings.times[next - 1]);
    EXPECT_GE(closest, 950) << "ms between two checks";

    // Whatever the flood left open goes, and the password still works.
    if (DialogShown(display.screenshot(), &box)) {
        ASSERT_TRUE(display.key("Escape"));
        ASSERT_TRUE(display.waitForScreen(
            [&](const e2e::Image& s) { return !DialogShown(s, &box); }, 5000));
    }
    ASSERT_TRUE(display.key("space"));
    ASSERT_TRUE(
        display.waitForScreen([&](const e2e::Image& s) { return DialogShown(s, &prompt); }, 5000));
    ASSERT_TRUE(display.type("abc"));
    ASSERT_TRUE(display.key("Return"));
    EXPECT_TRUE(e2e::EndsWith(display, saver, 0));
}

}  // namespace
