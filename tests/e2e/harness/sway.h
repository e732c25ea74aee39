// A headless sway of its own for the Wayland tests: pixman rendering, no
// input devices, a magenta background so that uncovered pixels can be
// counted, and Super+Return bound to a command that leaves a mark. sway
// refuses to run as root, so under root it runs with a throw-away uid, as
// does every program started on it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

constexpr uint32_t kSwayBackground = 0xFF00FF;

class Sway {
public:
    Sway();
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Empty when sway runs; otherwise why it does not, for the skip message.
    const std::string& whyNot() const { return whyNot_; }
    const std::string& home() const { return home_.path(); }
    std::string configDir() const { return home_.path() + "/config"; }
    // The file that Super+Return creates.
    std::string bindingMark() const { return home_.path() + "/bound"; }
    // Writes <configDir>/quorin/control.ini, readable by the programs started here.
    bool writeControlIni(const std::string& text);

    // Starts a program as sway's own clients run, with exactly HOME, PATH,
    // XDG_CONFIG_HOME, XDG_RUNTIME_DIR and `env`; stdout and stderr kept in the home.
    Process run(const std::vector<std::string>& argv,
                const std::map<std::string, std::string>& env = {});
    std::string errors(const Process& process) const;
    // The Wayland socket's name, for WAYLAND_DISPLAY.
    const std::string& socket() const { return socket_; }
    // Runs a tool against the compositor to its end; its stdout, or nothing when it failed.
    bool command(const std::vector<std::string>& argv, std::string* out = nullptr,
                 int timeoutMs = 10000);
    // The globals the compositor offers, as wayland-info lists them.
    std::string globals();

    // A rootless XWayland on this compositor; its DISPLAY, or empty when it did not start.
    std::string startXWayland();

    // The whole output through the screencopy protocol (grim).
    Image screenshot();
    bool waitForScreen(const std::function<bool(const Image&)>& accept, int timeoutMs,
                       Image* last = nullptr);

private:
    std::vector<std::string> asClient(const std::vector<std::string>& argv,
                                      const std::map<std::string, std::string>& env) const;

    TempDir home_;
    std::string whyNot_;
    std::string socket_;
    int uid_ = -1;
    Process sway_;
    Process xwayland_;
    std::map<pid_t, std::string> runFiles_;  // where each run's stdout and stderr go
};

}  // namespace e2e
