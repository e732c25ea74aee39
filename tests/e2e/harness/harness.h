// Shared helpers of the real-display tests: an own X server per test, the
// program under test in a temporary home, input through xdotool and
// screenshots read back as pixels. Everything started here is killed when
// its owner goes out of scope, also when a test fails half-way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace e2e {

// A fresh folder that is removed with everything in it.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("quorin-e2e") {}
};

// A child process in a process group of its own, dying with the test.
class Process {
public:
    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // Starts argv[0] (searched on PATH) with the environment plus `env`;
    // stdout and stderr go to the files given, or are dropped when empty.
    static Process start(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& stdoutPath = "", const std::string& stderrPath = "",
                         int keepFd = -1);
    bool running() const { return pid_ > 0 && !exited_; }
    pid_t pid() const { return pid_; }
    // Waits at most `timeoutMs`; true when it ended. `exitCode` is the exit
    // status, or 128 + the signal that ended it.
    bool wait(int timeoutMs, int* exitCode = nullptr);
    void kill();

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

// A process below this one, from /proc.
struct Descendant {
    pid_t pid = 0;
    std::string name;  // the name ps lists it under (its first 15 bytes)
};
// Every process below this one that still runs (an ended one not yet reaped
// is left out), also one that left the process group and the session it was
// started in: this process adopts the orphans of its descendants, which
// end with it.
std::vector<Descendant> RunningDescendants();
// The name ps lists the processes of `program` (a path) under: the last
// part of the path, as much of it as the kernel keeps.
std::string ListedName(const std::string& program);

// 0x00RRGGBB pixels of a screenshot.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
    int count(uint32_t colour) const;
};

// Parses a binary PPM (P6, maxval 255); an empty image when it is not one.
Image ParsePpm(const std::string& bytes);

// An own Xvfb on a free display, with a temporary home for the program.
class Display {
public:
    // `serverOptions` go to Xvfb as they stand (e.g. "-extension", "MIT-SHM" to switch one off).
    Display(int width = 1280, int height = 1024, int depth = 24,
            const std::vector<std::string>& serverOptions = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"
    const std::string& home() const { return home_.path(); }
    std::string configDir() const { return home_.path() + "/config"; }

    // The environment a program on this display gets: DISPLAY, HOME,
    // XDG_CONFIG_HOME and XDG_RUNTIME_DIR inside the temporary home.
    std::map<std::string, std::string> environment() const;
    // Starts a program on this display; its stdout and stderr are kept in the home.
    Process run(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& extraEnv = {});
    std::string output(const Process& process) const;
    std::string errors(const Process& process) const;
    // Polls the program's stdout until it contains `text`.
    bool waitForOutput(const Process& process, const std::string& text, int timeoutMs) const;

    // Runs a tool on this display (xdotool, setxkbmap, ...) to its end; true when it succeeded.
    bool command(const std::vector<std::string>& argv, int timeoutMs = 10000);
    bool xdotool(const std::vector<std::string>& args);
    // Switches the server's keyboard layout, e.g. "de".
    bool keyboardLayout(const std::string& layout) { return command({"setxkbmap", layout}); }
    bool key(const std::string& keys) { return xdotool({"key", "--clearmodifiers", keys}); }
    bool type(const std::string& utf8) { return xdotool({"type", "--delay", "20", utf8}); }
    bool mouseMove(int x, int y) {
        return xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    }
    bool click(int button) { return xdotool({"click", std::to_string(button)}); }

    // Kills the X server, as a crash would, and starts a new one under the
    // same display number, as the next session there would get it; true
    // when the new one answers there.
    bool replaceServer();

    // Of the X screen numbered `screen`.
    Image screenshot(int screen = 0);
    // Takes screenshots until `accept` likes one; the last one taken is kept in `last`.
    bool waitForScreen(const std::function<bool(const Image&)>& accept, int timeoutMs,
                       Image* last = nullptr, int screen = 0);

private:
    // Starts Xvfb on display `number` (":N"), or on one it picks when that
    // is empty; gives the display it runs on, empty when it did not start.
    std::string startServer(const std::string& number);

    TempDir home_;
    std::vector<std::string> serverOptions_;  // all but the display's number
    Process server_;
    std::string name_;
};

// Reads the display number that an X server started with -displayfd writes
// to `fd`, for at most 10 s or until the server ends; ":N", or empty.
std::string ReadDisplayName(int fd, Process& server);

// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// What a shell command prints on stdout.
std::string CommandOutput(const std::string& command);

// Milliseconds on a monotonic clock.
int64_t NowMs();

// Sleeps until `done` gives true or the time is up; true when it did.
bool Poll(const std::function<bool()>& done, int timeoutMs, int stepMs = 20);

}  // namespace e2e
