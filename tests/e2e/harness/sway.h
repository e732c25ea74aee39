// A headless sway of its own for the Wayland tests: pixman rendering, no
// input devices, a magenta background so that uncovered pixels can be
// counted, and Super+Return bound to a command that leaves a mark. sway
// refuses to run as root, so under root it runs with a throw-away uid, as
// does every program started on it.
//
// Debian 12's sway 1.7 offers no session lock; for the lock the tests run
// Debian 13's sway 1.10 from the chroot that scripts/sway-chroot.sh makes,
// in a mount namespace of its own, and connect to it from outside by the
// socket's full path.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

constexpr uint32_t kSwayBackground = 0xFF00FF;

// Where scripts/sway-chroot.sh makes the chroot, and the file it writes last.
constexpr const char* kSwayChroot = "/var/cache/quorin/sway-trixie";
constexpr const char* kSwayChrootStamp =
    "/var/cache/quorin/sway-trixie/.quorin-sway-chroot-complete";

enum class SwayBuild {
    host,          // Debian 12's sway 1.7: layer shell, no session lock
    lockingChroot  // Debian 13's sway 1.10 from the chroot: the session lock
};

class Sway {
public:
    // Under root, sway and its clients run as a throw-away uid, or as
    // `clientUid` where one is given (a client of the system bus must be a
    // user that the passwd file knows: dbus-daemon turns other uids away).
    explicit Sway(SwayBuild build = SwayBuild::host, int clientUid = -1);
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
    // The Wayland socket for WAYLAND_DISPLAY: its name, or for the chroot's sway its full path.
    const std::string& socket() const { return socket_; }
    // Runs a tool against the compositor to its end; its stdout, or nothing when it failed.
    bool command(const std::vector<std::string>& argv, std::string* out = nullptr,
                 int timeoutMs = 10000);
    // The globals the compositor offers, as wayland-info lists them.
    std::string globals();

    // The path that sway and what it runs see for a path of ours: inside the
    // chroot, without its root.
    std::string seenBySway(const std::string& path) const;
    // Runs a shell command inside sway, as its key bindings do (in the chroot, for that sway).
    bool exec(const std::string& shellCommand);

    // A rootless XWayland on this compositor; its DISPLAY, or empty when it did not start.
    std::string startXWayland();

    // The whole output through the screencopy protocol (grim).
    Image screenshot();
    bool waitForScreen(const std::function<bool(const Image&)>& accept, int timeoutMs,
                       Image* last = nullptr);

private:
    std::vector<std::string> asClient(const std::vector<std::string>& argv,
                                      const std::map<std::string, std::string>& env) const;

    // argv as sway itself runs in the chroot: as our uid, in a mount namespace of its own.
    std::vector<std::string> inChroot(const std::vector<std::string>& argv,
                                      const std::map<std::string, std::string>& env) const;

    std::string root_;  // the chroot's folder, or empty for the host's sway
    testsupport::TempDir home_;
    std::string whyNot_;
    std::string socket_;
    int uid_ = -1;
    Process sway_;
    Process xwayland_;
    std::map<pid_t, std::string> runFiles_;  // where each run's stdout and stderr go
};

}  // namespace e2e
