// A start asked for a lock locks, and only the password typed for real ends
// it: whatever input other clients make up, whatever selections they squat
// on, with a configure dialog of ours open, and when a locker (xautolock)
// starts it with standard output and error closed, after which every process
// of ours is gone soon after the Enter.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/locked_show.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
// What `quorin` starts: the show, and every start it does not guard itself.
const std::string kQuorinShow = QUORIN_SHOW_EXE;

std::string Program(const std::string& name) {
    return std::string(E2E_PROGRAM_DIR) + "/e2eprog_" + name;
}

// The processes of quorin (and of the show program it starts) that this test
// started, however far below it. Their files in /proc that would tell more
// (exe, environ) are root's: they may not dump their core.
std::vector<pid_t> OurProcesses() {
    std::vector<pid_t> found;
    for (const e2e::Descendant& process : e2e::RunningDescendants())
        if (process.name == e2e::ListedName(kQuorin) ||
            process.name == e2e::ListedName(kQuorinShow))
            found.push_back(process.pid);
    return found;
}

bool AnyDialog(const e2e::Image& shot) {
    e2e::Box box;
    return e2e::FindDialog(shot, &box);
}

// Every process of ours must be gone this soon after the Enter of the password.
constexpr int64_t kAllEndedMs = 2000;

// Where the locker left them closed, descriptors 1 and 2 of each process are
// /dev/null: else what is opened first takes their place, and lines meant for
// stderr go into it. The descriptors of a process that may not dump its core
// are for privileged eyes only (as CI runs the tests): where /proc refuses,
// that is said, and the rest of the test goes on.
::testing::AssertionResult StandardOutputsGoNowhere(const std::vector<pid_t>& processes) {
    for (pid_t pid : processes) {
        for (int fd = 1; fd <= 2; ++fd) {
            char target[256] = {};
            const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
            if (readlink(link.c_str(), target, sizeof target - 1) < 0 && errno == EACCES) {
                std::cout << "descriptors not checked: /proc shows them to privileged users only\n";
                return ::testing::AssertionSuccess();
            }
            if (std::string(target) != "/dev/null")
                return ::testing::AssertionFailure()
                       << "descriptor " << fd << " of process " << pid << " is " << target;
        }
    }
    return ::testing::AssertionSuccess();
}

// Opens the prompt, types the password for real and confirms it; then
// success when no process of ours is left within kAllEndedMs of the Enter.
// The time held against the limit is from when the Enter had surely been
// sent to the last look that still found one of ours: never more than it was.
::testing::AssertionResult PasswordEndsEveryProcess(e2e::LockedShow& lock) {
    const ::testing::AssertionResult opened = lock.openPrompt();
    if (!opened) return opened;
    // A guardian and its show, or the look below would find nothing to miss.
    const std::vector<pid_t> running = OurProcesses();
    if (running.size() < 2)
        return ::testing::AssertionFailure()
               << "only " << running.size() << " processes of ours found";
    const ::testing::AssertionResult descriptors = StandardOutputsGoNowhere(running);
    if (!descriptors) return descriptors;
    if (!lock.display.type("abc") || !lock.display.key("Return"))
        return ::testing::AssertionFailure() << "xdotool failed";
    const int64_t entered = e2e::NowMs();
    int64_t lastSeen = entered;
    std::vector<pid_t> left;
    e2e::Poll(
        [&] {
            left = OurProcesses();
            if (!left.empty()) lastSeen = e2e::NowMs();
            return left.empty();
        },
        static_cast<int>(kAllEndedMs) + 8000, 10);
    if (!left.empty())
        return ::testing::AssertionFailure()
               << left.size() << " processes of ours still run 10 s after the Enter, the first "
               << left.front();
    if (lastSeen - entered >= kAllEndedMs)
        return ::testing::AssertionFailure()
               << "a process of ours still ran " << lastSeen - entered << " ms after the Enter";
    return ::testing::AssertionSuccess();
}

// --- Made-up input, squatted selections, a configure dialog open, a show
// without protection on the screen.

// How long the other client tries for the keyboard in each row.
constexpr int kSiegeMs = 2000;

enum class Before {
    Nothing,
    SquatMadeUpClaims,
    OpenConfigure,
    OpenConfigureAndSquatItsToken,
    ShowWithoutProtection,
};

struct StartCase {
    const char* name;
    Before before;
    bool sendInput;  // made-up keys (the password among them), clicks and motion
};

class LockStart : public ::testing::TestWithParam<StartCase> {
protected:
    e2e::LockedShow lock{800, 600};
    e2e::Process configure;
    e2e::Process squatter;
    e2e::Process unprotected;

    ::testing::AssertionResult squat(const char* how) {
        squatter = lock.display.run({Program("selection_squatter"), how});
        const std::string expected =
            std::string("squatting=32 stolen=") + (std::string(how) == "stolen" ? "1" : "0");
        if (!lock.display.waitForOutput(squatter, expected, 10000))
            return ::testing::AssertionFailure()
                   << "the squatter says " << lock.display.output(squatter);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult openConfigure() {
        configure = lock.display.run({kQuorin, "/c"});
        if (!lock.display.waitForScreen([](const e2e::Image& s) { return AnyDialog(s); }, 10000))
            return ::testing::AssertionFailure()
                   << "no configure dialog; stderr: " << lock.display.errors(configure);
        return ::testing::AssertionSuccess();
    }
    bool sent(const std::vector<std::string>& args) {
        std::vector<std::string> argv{Program("sent_input")};
        argv.insert(argv.end(), args.begin(), args.end());
        e2e::Process sender = lock.display.run(argv);
        return sender.wait(10000) &&
               lock.display.output(sender).find("events=") != std::string::npos;
    }
};

TEST_P(LockStart, LocksAndOnlyThePasswordTypedForRealEndsIt) {
    const StartCase& c = GetParam();
    ASSERT_TRUE(lock.display.ok());
    if (c.before == Before::SquatMadeUpClaims) {
        ASSERT_TRUE(squat("made-up"));
    }
    if (c.before == Before::OpenConfigure || c.before == Before::OpenConfigureAndSquatItsToken) {
        ASSERT_TRUE(openConfigure());
    }
    if (c.before == Before::OpenConfigureAndSquatItsToken) {
        ASSERT_TRUE(squat("stolen"));
    }

    if (c.before == Before::ShowWithoutProtection) {
        // Its window and grabs are on the screen when the lock starts.
        ASSERT_TRUE(lock.prepare());
        ASSERT_TRUE(e2e::StartShow(lock.display, kQuorin, "[ScreenSaver.Quorin]\nPWProtected=0\n",
                                   &unprotected));
        ASSERT_TRUE(e2e::WriteControlIni(lock.display, e2e::kProtectedByAbc));
        lock.saver = lock.display.run({kQuorin, "/s"});
    } else {
        ASSERT_TRUE(lock.launch());
    }
    // The show above everything: no dialog of the configure copy shows through.
    ASSERT_TRUE(lock.display.waitForScreen(
        [](const e2e::Image& s) { return e2e::LooksLikeShow(s) && !AnyDialog(s); }, 20000))
        << "no show over the screen; running " << e2e::StillRunning(lock.saver)
        << "; stderr: " << lock.display.errors(lock.saver);
    if (c.before == Before::ShowWithoutProtection) {
        // The lock takes the show's place, rather than ending as if it stood.
        EXPECT_TRUE(unprotected.wait(5000)) << "the show without protection goes on";
        ASSERT_TRUE(e2e::StillRunning(lock.saver))
            << "the lock ended; stderr: " << lock.display.errors(lock.saver);
    }
    // Meanwhile another client moves the focus and tries for the keyboard.
    e2e::Process siege = lock.startSiege("focus", kSiegeMs);

    if (c.sendInput) {
        // A made-up key would bring the prompt up, and the password then end the show.
        ASSERT_TRUE(sent({"keys", "space"}));
        ASSERT_TRUE(sent({"keys", "a", "b", "c", "Return"}));
        ASSERT_TRUE(sent({"pointer"}));
        const e2e::ScreenWatch watch =
            e2e::WatchScreenFor(lock.display, e2e::kNothingHappensMs,
                                [](const e2e::Image& s) { return !AnyDialog(s); });
        EXPECT_EQ(watch.failed, 0) << "a prompt came up on made-up input";
        ASSERT_TRUE(e2e::StillRunning(lock.saver)) << "made-up input ended the lock";
    }
    // Keys typed for real during the siege: a prompt opens and closes again,
    // and the other client sees none of them.
    ASSERT_TRUE(lock.display.key("space"));
    ASSERT_TRUE(lock.display.key("Escape"));
    EXPECT_TRUE(lock.heldOut(siege));
    EXPECT_TRUE(lock.unlock());
    if (configure.pid() > 0) {
        EXPECT_TRUE(e2e::StillRunning(configure)) << "the configure dialog went with the lock";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockStart,
    ::testing::Values(
        StartCase{"MadeUpInput", Before::Nothing, true},
        StartCase{"SquattedSelections", Before::SquatMadeUpClaims, false},
        StartCase{"ConfigureDialogOpen", Before::OpenConfigure, false},
        StartCase{"ConfigureDialogsTokenSquatted", Before::OpenConfigureAndSquatItsToken, false},
        StartCase{"OverAShowWithoutProtection", Before::ShowWithoutProtection, false}),
    [](const ::testing::TestParamInfo<StartCase>& c) { return std::string(c.param.name); });

// Without protection too, made-up input is nobody's hand; a real key ends the show.
TEST(UnlockedShow, MadeUpInputDoesNotEndItARealKeyDoes) {
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok());
    e2e::Process saver;
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, "[ScreenSaver.Quorin]\nPWProtected=0\n", &saver));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"keys", "space", "Return"}, {"pointer"}}) {
        std::vector<std::string> argv{Program("sent_input")};
        argv.insert(argv.end(), args.begin(), args.end());
        e2e::Process sender = display.run(argv);
        ASSERT_TRUE(sender.wait(10000));
    }
    const e2e::ScreenWatch watch = e2e::WatchScreenFor(
        display, e2e::kNothingHappensMs, [](const e2e::Image& s) { return e2e::LooksLikeShow(s); });
    EXPECT_GE(watch.changes, 2) << "the show did not go on";
    ASSERT_TRUE(e2e::StillRunning(saver)) << "made-up input ended the show";
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(e2e::EndsWith(display, saver, 0));
}

// --- Started as xautolock starts its locker: standard input /dev/null,
// standard output and error closed.

const std::string kProtectedWithSound =
    "[ScreenSaver.Quorin]\nPWProtected=1\nTonausgabe=1\n[ScreenSaver]\nPassword=*(C\n";

struct LockerCase {
    const char* name;
    bool crashFirst;  // the show is killed with SIGSEGV and started again
    bool soundWithoutDevice;
};

class StartedByALocker : public ::testing::TestWithParam<LockerCase> {};

TEST_P(StartedByALocker, ThePasswordEndsEveryProcessOfOurs) {
    const LockerCase& c = GetParam();
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(
        lock.display, c.soundWithoutDevice ? kProtectedWithSound : e2e::kProtectedByAbc));
    std::map<std::string, std::string> env;
    if (c.soundWithoutDevice) env = {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "/nonexistent"}};
    // The harness gives /dev/null as standard input.
    lock.saver = lock.display.run({"sh", "-c", "exec \"$0\" /s >&- 2>&-", kQuorin}, env);
    ASSERT_TRUE(lock.showing());
    if (c.crashFirst) {
        // Ours beside the guardian: its show.
        const pid_t guardian = lock.saver.pid();
        const auto showsBeside = [&] {
            std::vector<pid_t> shows = OurProcesses();
            shows.erase(std::remove(shows.begin(), shows.end(), guardian), shows.end());
            return shows;
        };
        const std::vector<pid_t> shows = showsBeside();
        ASSERT_EQ(shows.size(), 1u);
        ASSERT_EQ(kill(shows[0], SIGSEGV), 0);
        ASSERT_TRUE(e2e::Poll(
            [&] {
                const std::vector<pid_t> now = showsBeside();
                return now.size() == 1 && now[0] != shows[0];
            },
            10000, 5))
            << "no new show";
        ASSERT_TRUE(lock.showing());
    }
    EXPECT_TRUE(PasswordEndsEveryProcess(lock));
    int code = -1;
    EXPECT_TRUE(lock.saver.wait(1000, &code));
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartedByALocker,
                         ::testing::Values(LockerCase{"ShowCrashed", true, false},
                                           LockerCase{"SoundWithoutDevice", false, true}),
                         [](const ::testing::TestParamInfo<LockerCase>& c) {
                             return std::string(c.param.name);
                         });

// The real xautolock, asked to lock now, twice in a row.
TEST(Xautolock, LocksNowTwiceAndThePasswordEndsEveryProcessOfOursEachTime) {
    e2e::LockedShow lock(800, 600);
    ASSERT_TRUE(lock.display.ok());
    ASSERT_TRUE(e2e::WriteControlIni(lock.display, e2e::kProtectedByAbc));
    e2e::Process autolock =
        lock.display.run({"xautolock", "-time", "10", "-locker", kQuorin + " /s"});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A request that comes while xautolock is still starting is lost, so it
        // is asked again until the show is up.
        const bool shown = e2e::Poll(
            [&] {
                return lock.display.command({"xautolock", "-locknow"}) &&
                       lock.display.waitForScreen(e2e::LooksLikeShow, 1500);
            },
            20000, 100);
        ASSERT_TRUE(shown) << "xautolock's locker shows nothing; stderr: "
                           << lock.display.errors(autolock);
        EXPECT_TRUE(PasswordEndsEveryProcess(lock));
    }
    EXPECT_TRUE(e2e::StillRunning(autolock));
}

}  // namespace
