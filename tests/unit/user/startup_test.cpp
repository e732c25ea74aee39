// The runtime start-up: command-line text, and the headless backend's rule
// that tells a copy whether another copy runs.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/startup.h"
#include "platform/user/window_internal.h"
#include "user_fixture.h"

namespace usertest {
namespace {

// The tests run small main routines through RunProgram and check the previous instance and command
// line these are given, and what is left after the run. For a second copy, StartLingeringCopy
// forks a real process that reports over a pipe and stays in its main routine until it is killed.
// A test that starts such a copy must kill it and wait for it, or the runs after it would still
// see another copy.
const platform::ModuleImage kProbeModule{"Probe", "probe", nullptr, 0, nullptr, 0};

// The main routines are plain functions, so what they see is passed to the tests through globals.
HINSTANCE seenPrevious = 0;
std::string seenCommandLine;
int reportFd = -1;

int16_t RecordingMain(HINSTANCE, HINSTANCE previous, LPSTR commandLine, int16_t) {
    seenPrevious = previous;
    seenCommandLine = commandLine;
    return 3;
}

// The first copy: tells the test whether it saw another copy, then runs until killed.
int16_t LingeringMain(HINSTANCE, HINSTANCE previous, LPSTR, int16_t) {
    char answer = previous ? 'y' : 'n';
    // The byte is sent from inside the main routine, so once the parent has read it the copy
    // already counts as running.
    if (write(reportFd, &answer, 1) != 1) _exit(2);
    for (;;) pause();
}

class StartupTest : public UserTest {
protected:
    std::string LockPath() const { return configDir + "/quorin-headless.lock"; }

    // `expected` is what the copy must answer: 'n' alone, 'y' beside another.
    pid_t StartLingeringCopy(char expected = 'n') {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            reportFd = fds[1];
            // The lingering routine does not return; if RunProgram ever did, _exit keeps the child
            // from going on as a second test runner.
            platform::RunProgram(kProbeModule, "/s", LingeringMain);
            _exit(1);
        }
        // The parent must close its own write end, or the read below would wait forever if the
        // child died without answering.
        close(fds[1]);
        char answer = 0;
        EXPECT_EQ(read(fds[0], &answer, 1), 1);
        close(fds[0]);
        EXPECT_EQ(answer, expected);
        return pid;
    }
};

TEST(CommandLineText, JoinsTheArgumentsAfterTheProgramName) {
    struct Case {
        std::vector<const char*> argv;
        std::string text;
    } cases[] = {{{"quorin"}, ""},
                 {{"quorin", "/s"}, "/s"},
                 {{"quorin", "/c:1234", "x"}, "/c:1234 x"},
                 {{"quorin", "", "a"}, " a"}};
    // The program name is dropped and the rest joined by single spaces. An empty argument keeps
    // its separator, so "" and "a" give " a".
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(platform::CommandLineText((int)argv.size(), argv.data()), c.text);
    }
}

TEST_F(StartupTest, AloneTheProgramSeesNoPreviousInstanceAndGetsItsCommandLine) {
    EXPECT_EQ(platform::RunProgram(kProbeModule, "/c", RecordingMain), 3);
    EXPECT_EQ(seenPrevious, 0);
    EXPECT_EQ(seenCommandLine, "/c");
    struct stat st;
    // The file is still there after the run, so its mere presence does not mean that another copy
    // is running.
    ASSERT_EQ(lstat(LockPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The lock went with the run: a second run is alone again.
    platform::RunProgram(kProbeModule, "/s", RecordingMain);
    EXPECT_EQ(seenPrevious, 0);
}

TEST_F(StartupTest, ASecondCopyInEitherModeSeesTheFirstAndAKilledFirstLeavesNoLock) {
    pid_t first = StartLingeringCopy();
    for (const char* mode : {"/s", "/c", ""}) {
        SCOPED_TRACE(mode);
        // Reset each time, so a value from the run before cannot pass the check.
        seenPrevious = 0;
        platform::RunProgram(kProbeModule, mode, RecordingMain);
        EXPECT_NE(seenPrevious, 0);
    }
    kill(first, SIGKILL);
    int status = 0;
    // Once waitpid returns the process is gone, and what it held has gone with it.
    waitpid(first, &status, 0);
    platform::RunProgram(kProbeModule, "/s", RecordingMain);
    EXPECT_EQ(seenPrevious, 0);
}

TEST_F(StartupTest, EveryCopyCountsNotOnlyTheFirst) {
    const pid_t first = StartLingeringCopy('n');
    // The second copy answers 'y' because the first is still running.
    const pid_t second = StartLingeringCopy('y');
    int status = 0;
    kill(first, SIGKILL);
    waitpid(first, &status, 0);
    seenPrevious = 0;
    platform::RunProgram(kProbeModule, "/s", RecordingMain);
    EXPECT_NE(seenPrevious, 0) << "the second copy no longer counted once the first was gone";
    kill(second, SIGKILL);
    waitpid(second, &status, 0);
    platform::RunProgram(kProbeModule, "/s", RecordingMain);
    EXPECT_EQ(seenPrevious, 0);
}

TEST_F(StartupTest, TheLockIsNeverFollowedThroughASymbolicLink) {
    std::string target = configDir + "/elsewhere";
    // The link points to a file that does not exist, so opening the lock through it would create
    // the target and show up below.
    ASSERT_EQ(symlink(target.c_str(), LockPath().c_str()), 0);
    platform::RunProgram(kProbeModule, "/s", RecordingMain);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(StartupTest, WindowsLeftByTheProgramAreDestroyed) {
    // Static, so that the lambda can set it without a capture and still serve as a main routine.
    static HWND left = 0;
    platform::RunProgram(kProbeModule, "", [](HINSTANCE, HINSTANCE, LPSTR, int16_t) -> int16_t {
        left = CreateWindow("Recording", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
        return 0;
    });
    ASSERT_NE(left, 0);
    EXPECT_FALSE(IsWindow(left));
    EXPECT_EQ(Count(left, WM_DESTROY), 1);
}

// As when a program ends, its classes go with the run, so the same module can
// run again; the classes of others and the core's own stay.
TEST_F(StartupTest, TheModulesClassesGoWithTheRunAndNoOthers) {
    const HINSTANCE probe = platform::LoadModuleImage(kProbeModule);
    WNDCLASS core{};
    core.lpfnWndProc = RecordingProc;
    core.hInstance = probe;
    core.lpszClassName = "CoreProbe";
    // This class has the same instance as the module, yet must outlive the runs because it is
    // registered as a system class.
    ASSERT_NE(platform::RegisterSystemClass(&core), 0);
    const platform::MainRoutine registering = [](HINSTANCE instance, HINSTANCE, LPSTR,
                                                 int16_t) -> int16_t {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = instance;
        wc.lpszClassName = "ProbeClass";
        // RegisterClass returns 0 for a name that is already taken, so the second run gives 1 only
        // if the first run's class was removed.
        return RegisterClass(&wc) != 0 ? 1 : 0;
    };
    EXPECT_EQ(platform::RunProgram(probe, "", registering), 1);
    EXPECT_EQ(platform::RunProgram(probe, "", registering), 1) << "the first run's class was left";
    for (const char* kept : {"Recording", "CoreProbe"}) {
        const HWND window = CreateWindow(kept, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        EXPECT_NE(window, 0) << kept;
        DestroyWindow(window);
    }
}

}  // namespace
}  // namespace usertest
