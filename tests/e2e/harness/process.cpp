/*
 * Provides the harness with a clock, polling, child processes and a view of everything that
 * descends from the test. Process::start forks a child into a process group of its own, wait()
 * polls for its end and keeps the status, and kill() ends the group; the destructor and move
 * assignment call kill() too. Beneath that lies a second net: a static object makes this process
 * the adopter of orphans and, at exit, kills the descendants it finds in /proc.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/harness/harness.h"

extern char** environ;

namespace e2e {

int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep.
bool Poll(const std::function<bool()>& done, int timeoutMs, int stepMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (NowMs() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

namespace {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = '?';
    std::string name;
};

// "pid (name) state ppid ...": the name may hold blanks and parentheses of
// its own, so the last ')' ends it.
bool ReadEntry(pid_t pid, ProcessEntry& entry) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    // For "12 (a) b) S 7" the first '(' is at 3 and the last ')' at 8, so the name is "a) b" and
    // the rest yields state S and parent 7.
    std::istringstream rest(line.substr(close + 1));
    entry.pid = pid;
    entry.name = line.substr(open + 1, close - open - 1);
    return static_cast<bool>(rest >> entry.state >> entry.parent);
}

// Takes one snapshot of /proc, then walks down from this process through the parent numbers.
// Zombies are included; RunningDescendants drops them.
std::vector<ProcessEntry> Descendants() {
    std::vector<ProcessEntry> all;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* item = readdir(proc)) {
            ProcessEntry entry;
            // atoi gives 0 for entries that are not numbers, which skips them. A process that ends
            // before its stat file is read is skipped as well.
            const pid_t pid = std::atoi(item->d_name);
            if (pid > 0 && ReadEntry(pid, entry)) all.push_back(entry);
        }
        closedir(proc);
    }
    std::vector<ProcessEntry> below;
    std::vector<pid_t> parents{getpid()};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const ProcessEntry& entry : all) {
            if (entry.parent != parent) continue;
            below.push_back(entry);
            parents.push_back(entry.pid);
        }
    }
    return below;
}

// A program a test started may leave its parent's process group and
// session (a locker's child does), beyond the reach of Process::kill; once
// its parent is gone it is handed to this process rather than to init, so
// that the tests still find it, and it is killed when the test ends.
struct Adoption {
    Adoption() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Adoption() {
        // Killing a process may hand its children to us: a few rounds, each
        // reaping what it killed.
        for (int round = 0; round < 10; ++round) {
            const std::vector<ProcessEntry> left = Descendants();
            if (left.empty()) return;
            for (const ProcessEntry& entry : left) ::kill(entry.pid, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (waitpid(-1, nullptr, WNOHANG) > 0) {}
        }
    }
};
// Static lifetime makes the adoption cover the tests themselves, and a normal exit runs the
// cleanup.
Adoption adoption;

}  // namespace

std::string ListedName(const std::string& program) {
    // The kernel keeps only 15 characters of a process name, so "/opt/a-very-long-program" is
    // listed as "a-very-long-pro". Without a slash, rfind's npos plus 1 wraps to 0 and the whole
    // string is used.
    return program.substr(program.rfind('/') + 1).substr(0, 15);
}

std::vector<Descendant> RunningDescendants() {
    std::vector<Descendant> running;
    for (const ProcessEntry& entry : Descendants())
        if (entry.state != 'Z' && entry.state != 'X') running.push_back({entry.pid, entry.name});
    return running;
}

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // What this object held is ended first, or nobody would be left to kill and reap it. The
        // source then loses its pid, so its destructor cannot end the process that moved here.
        kill();
        pid_ = other.pid_;
        exited_ = other.exited_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() { kill(); }

namespace {

void RedirectTo(const std::string& path, int fd) {
    // The opened descriptor closes on exec, but dup2 clears that flag on its copy, so the program
    // keeps just fd 1 or 2. An empty path discards the output.
    const int target = open(path.empty() ? "/dev/null" : path.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (target >= 0) {
        dup2(target, fd);
        close(target);
    }
}

}  // namespace

Process Process::start(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& env, const std::string& stdoutPath,
                       const std::string& stderrPath, int keepFd) {
    // Everything the child needs is built before fork: after it only async-safe calls.
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // An inherited variable that env also names is left out, so the child sees one value for
        // it, the caller's.
        if (eq && env.count(std::string(*e, static_cast<size_t>(eq - *e)))) continue;
        envStrings.emplace_back(*e);
    }
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    // envp and args point into these strings, so neither vector of strings may change from here
    // until exec.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (auto& s : argvCopy) args.push_back(s.data());
    args.push_back(nullptr);
    const pid_t parent = getpid();

    Process process;
    const pid_t pid = fork();
    if (pid == 0) {
        // Both sides set the group, here and in the parent below, because either may run first
        // after fork. kill() relies on the group existing.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come, so the
        // child checks that its parent is still the same.
        if (getppid() != parent) _exit(127);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        RedirectTo(stdoutPath, 1);
        RedirectTo(stderrPath, 2);
        // Clearing close-on-exec here, after fork, hands the descriptor to this one child; others
        // started meanwhile do not inherit it.
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        execvpe(args[0], args.data(), envp.data());
        // _exit skips the static destructors and stdio buffers copied from the parent. Callers see
        // a failed exec as exit code 127.
        _exit(127);
    }
    if (pid > 0) setpgid(pid, pid);
    // After a failed fork this is -1, which wait() answers with false and kill() ignores.
    process.pid_ = pid;
    return process;
}

bool Process::wait(int timeoutMs, int* exitCode) {
    if (pid_ <= 0) return false;
    // waitpid reports an end only once, so the status is kept and later calls answer from it. A
    // timeout of 0 makes a single check.
    if (!exited_) {
        const int64_t deadline = NowMs() + timeoutMs;
        for (;;) {
            const pid_t got = waitpid(pid_, &status_, WNOHANG);
            if (got == pid_) {
                exited_ = true;
                break;
            }
            if (got < 0 || NowMs() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Death by a signal is reported the shell's way: SIGKILL, number 9, becomes 137.
    if (exitCode) *exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    return true;
}

void Process::kill() {
    // This guard matters for the negated pid below: -1 would turn into process 1, and 0 would mean
    // the test's own group.
    if (pid_ <= 0) return;
    // The whole group: a program may have started helpers of its own.
    ::kill(-pid_, SIGKILL);
    // Once wait() has reaped the child its number may be reused, so the bare pid is signalled and
    // waited for only before that.
    if (!exited_) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
    }
    pid_ = -1;
}

}  // namespace e2e
