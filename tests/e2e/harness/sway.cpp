/*
 * Runs a headless sway in a temporary home, either the installed one or one inside a chroot, and
 * runs Wayland clients against it. The constructor picks the uid, prepares folders and
 * configuration, starts sway and waits until it answers; when that fails, whyNot_ holds the
 * reason. Clients go through asClient(), which gives them a clean environment and the chosen uid,
 * while the chroot's sway goes through inChroot(). The screenshots and queries all rest on
 * command(), which finds sway by socket_ and its IPC socket.
 */
#include "tests/e2e/harness/sway.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

// Gives the folder and all in it to the uid that sway runs as.
void GiveTo(const std::string& path, int uid) {
    // A negative uid means that no change of user takes place, so the files already belong to the
    // right one.
    if (uid < 0) return;
    if (chown(path.c_str(), uid, uid) != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (chown(entry.path().c_str(), uid, uid) != 0) return;
    }
}

std::string WaylandSocketIn(const std::string& runtime) {
    std::error_code error;
    // The error code keeps a folder that cannot be opened from throwing; the caller polls and
    // simply tries again.
    for (const auto& entry : std::filesystem::directory_iterator(runtime, error)) {
        const std::string name = entry.path().filename();
        // The socket test matters because sway's lock file, such as wayland-1.lock, begins with
        // the same letters.
        if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) return name;
    }
    return "";
}

// home_ is made before the constructor's body can check the chroot. Without the stamp it therefore
// falls back to the usual temporary folder, and the body then records why sway cannot run.
std::filesystem::path HomeParent(SwayBuild build) {
    // The chroot's sway sees only the chroot: its home and runtime folder are inside it.
    if (build == SwayBuild::lockingChroot && std::filesystem::exists(kSwayChrootStamp))
        return std::string(kSwayChroot) + "/tmp";
    return std::filesystem::temp_directory_path();
}

// Why the chroot's sway cannot run here, or empty when it can.
std::string ChrootMissing() {
    if (!std::filesystem::exists(kSwayChrootStamp)) {
        // scripts/sway-chroot.sh leaves its reason beside the folder when it fails.
        std::string why = ReadFile(std::string(kSwayChroot) + ".why");
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return std::string("no chroot with sway 1.10 at ") + kSwayChroot +
               " (scripts/sway-chroot.sh makes it, as root, with the network)" +
               (why.empty() ? "" : ": " + why);
    }
    if (getuid() != 0) return "the chroot's sway needs root for its mount namespace and chroot";
    return "";
}

}  // namespace

// Each early return leaves a reason in whyNot_ and starts nothing. When run as root, sway and its
// clients get clientUid, or else a uid from 61000 to 64999: process 12345 gives 61345.
Sway::Sway(SwayBuild build, int clientUid)
    : root_(build == SwayBuild::lockingChroot ? kSwayChroot : ""),
      home_("quorin-e2e", HomeParent(build)) {
    if (!root_.empty()) {
        whyNot_ = ChrootMissing();
        if (!whyNot_.empty()) return;
    } else if (CommandOutput("command -v sway").empty()) {
        whyNot_ = "sway is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    // A uid of no one's, so that nothing of ours meets anything of the user's.
    if (getuid() == 0) uid_ = clientUid >= 0 ? clientUid : 61000 + getpid() % 4000;
    const std::string runtime = home_.path() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(configDir());
    // Others may pass through the home folder but not list it. The runtime folder below is for its
    // owner alone, as XDG_RUNTIME_DIR is meant to be.
    std::filesystem::permissions(home_.path(), std::filesystem::perms::owner_all |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_exec);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    {
        // The inner block closes the file, so the whole configuration is on disk before sway
        // starts.
        std::ofstream config(home_.path() + "/sway.config");
        config << "output * bg #FF00FF solid_color\n"
               << "xwayland disable\n"
               << "bindsym Mod4+Return exec touch " << seenBySway(bindingMark()) << "\n";
    }
    // This comes after everything has been created and before sway starts, because sway, under its
    // own uid, must be able to make its sockets in the runtime folder.
    GiveTo(home_.path(), uid_);
    // These settings let wlroots run without a monitor, GPU or input devices: it draws to memory,
    // with pixman rendering in software.
    const std::map<std::string, std::string> headless{
        {"WLR_BACKENDS", "headless"}, {"WLR_RENDERER", "pixman"}, {"WLR_LIBINPUT_NO_DEVICES", "1"}};
    const std::vector<std::string> sway{"sway", "-c", seenBySway(home_.path() + "/sway.config")};
    // The two wrappers drop root at different points: asClient before sway is run, inChroot only
    // after the mounts, which need root.
    sway_ = Process::start(root_.empty() ? asClient(sway, headless) : inChroot(sway, headless), {},
                           home_.path() + "/sway.out", home_.path() + "/sway.log");
    const bool answered = Poll(
        [&] {
            // Set inside the condition because command() passes it on as WAYLAND_DISPLAY. The
            // socket alone is not enough: sway counts as started once swaymsg gets an answer too.
            socket_ = WaylandSocketIn(runtime);
            // Clients outside the chroot reach its sway by the full path.
            if (!root_.empty() && !socket_.empty()) socket_ = runtime + "/" + socket_;
            return !socket_.empty() && command({"swaymsg", "-t", "get_outputs"});
        },
        10000, 50);
    if (!answered) {
        whyNot_ = "sway did not start: " + ReadFile(home_.path() + "/sway.log");
        // The socket may have appeared although swaymsg never succeeded, so the name is cleared
        // along with recording the failure.
        socket_.clear();
    }
}

Sway::~Sway() {
    // Xwayland is a client of this sway, so it is ended before the compositor it talks to.
    xwayland_.kill();
    sway_.kill();
}

bool Sway::writeControlIni(const std::string& text) {
    const std::string folder = configDir() + "/quorin";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder + "/control.ini", std::ios::binary);
        out << text;
        if (!out) return false;
    }
    // The folder and file were just made under the test's own uid; handing them over lets a client
    // with the other uid read and change them.
    GiveTo(configDir(), uid_);
    return true;
}

std::vector<std::string> Sway::asClient(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env) const {
    // env -i starts from nothing, so variables of the surrounding session, such as DISPLAY, do not
    // reach the client. env takes NAME=value words up to the first word of another form, so the
    // variables must stand before setpriv and the program.
    std::vector<std::string> full{"env",
                                  "-i",
                                  "PATH=/usr/local/bin:/usr/bin:/bin",
                                  "HOME=" + home_.path(),
                                  "XDG_CONFIG_HOME=" + configDir(),
                                  "XDG_RUNTIME_DIR=" + home_.path() + "/runtime"};
    for (const auto& [name, value] : env) full.push_back(name + "=" + value);
    if (uid_ >= 0) {
        const std::string id = std::to_string(uid_);
        // setpriv wants a decision on the supplementary groups when it changes the gid; clearing
        // them also drops root's.
        full.insert(full.end(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

std::string Sway::seenBySway(const std::string& path) const {
    // The path must lie below root_, as home_ does for the chroot build: with a root of /r,
    // /r/tmp/x becomes /tmp/x.
    return root_.empty() ? path : path.substr(root_.size());
}

std::vector<std::string> Sway::inChroot(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env) const {
    // The mounts live in a private mount namespace that ends with its last
    // process, so nothing is left mounted and nothing needs unmounting.
    const std::string mountAndEnter =
        "r=$1; id=$2; shift 2; "
        "mount --bind /proc \"$r/proc\" && mount --bind /dev \"$r/dev\" && "
        "mount --bind /dev/pts \"$r/dev/pts\" && "
        "mount -t tmpfs -o mode=1777 tmpfs \"$r/dev/shm\" && "
        "exec chroot --userspec=\"$id:$id\" \"$r\" \"$@\"";
    const std::string id = std::to_string(uid_);
    // After sh -c and its script, the next word "sh" is $0, root_ is $1 and id is $2. The script
    // shifts those two away, so "$@" begins at the inner env and is what chroot executes. The
    // first env serves the host's tools and the second sets up the world inside. A mount that
    // fails breaks the && chain, so sway is not started at all.
    std::vector<std::string> full{"env",
                                  "-i",
                                  "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                  "unshare",
                                  "--mount",
                                  "--propagation",
                                  "private",
                                  "sh",
                                  "-c",
                                  mountAndEnter,
                                  "sh",
                                  root_,
                                  id,
                                  "env",
                                  "-i",
                                  "PATH=/usr/bin:/bin",
                                  "HOME=" + seenBySway(home_.path()),
                                  "XDG_CONFIG_HOME=" + seenBySway(configDir()),
                                  "XDG_RUNTIME_DIR=" + seenBySway(home_.path() + "/runtime")};
    for (const auto& [name, value] : env) full.push_back(name + "=" + value);
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

Process Sway::run(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env) {
    // Each run gets files of its own, run1, run2 and so on, recorded under the pid by which
    // errors() finds them.
    const std::string base = home_.path() + "/run" + std::to_string(runFiles_.size() + 1);
    Process process = Process::start(asClient(argv, env), {}, base + ".out", base + ".err");
    runFiles_[process.pid()] = base;
    return process;
}

std::string Sway::errors(const Process& process) const {
    const auto run = runFiles_.find(process.pid());
    // A process that run() did not start has no entry and yields an empty string.
    return run == runFiles_.end() ? "" : ReadFile(run->second + ".err");
}

bool Sway::command(const std::vector<std::string>& argv, std::string* out, int timeoutMs) {
    // Every call reuses the same two files, which Process::start truncates, so output has to be
    // read before the next command.
    const std::string base = home_.path() + "/tool";
    std::map<std::string, std::string> env{{"WAYLAND_DISPLAY", socket_}};
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(home_.path() + "/runtime", error)) {
        const std::string name = entry.path().filename();
        // The name of sway's IPC socket varies with uid and pid, so it is looked up by its prefix
        // on each call. Before sway has made it, SWAYSOCK is simply not set.
        if (name.rfind("sway-ipc.", 0) == 0) env["SWAYSOCK"] = entry.path();
    }
    Process tool = Process::start(asClient(argv, env), {}, base + ".out", base + ".err");
    int code = -1;
    // On a timeout the tool is killed and code stays -1, so the call returns false. The caller
    // still receives whatever was printed until then.
    if (!tool.wait(timeoutMs, &code)) tool.kill();
    if (out) *out = ReadFile(base + ".out");
    return code == 0;
}

bool Sway::exec(const std::string& shellCommand) {
    // Success means that sway accepted the command, not that the command has finished or worked.
    // It runs as sway's child, with sway's environment.
    return command({"swaymsg", "exec", shellCommand});
}

std::string Sway::globals() {
    std::string out;
    // The exit status is dropped, so a failed wayland-info shows up only as short or empty text.
    command({"wayland-info"}, &out);
    return out;
}

std::string Sway::startXWayland() {
    int fds[2];
    // Both ends close on exec, and start() reopens the way for the write end alone, through
    // keepFd. Xwayland picks a display number itself and writes it to that descriptor.
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    // Its own server rather than sway's, which brings no cookie and then
    // turns local clients away: this one runs without access control.
    xwayland_ = Process::start(asClient({"Xwayland", "-rootless", "-ac", "-nolisten", "tcp",
                                         "-displayfd", std::to_string(fds[1])},
                                        {{"WAYLAND_DISPLAY", socket_}}),
                               {}, "", home_.path() + "/xwayland.log", fds[1]);
    // Our copy of the write end must go before reading: while it is open, the pipe would not
    // report its end if Xwayland died without writing.
    close(fds[1]);
    const std::string name = ReadDisplayName(fds[0], xwayland_);
    close(fds[0]);
    return name;
}

Image Sway::screenshot() {
    std::string ppm;
    // The "-" sends the picture to stdout, which command() returns by way of its output file.
    // Failure gives an empty image, which waitForScreen takes as a reason to try again.
    if (!command({"grim", "-t", "ppm", "-"}, &ppm)) return {};
    return ParsePpm(ppm);
}

bool Sway::waitForScreen(const std::function<bool(const Image&)>& accept, int timeoutMs,
                         Image* last) {
    Image shot;
    const bool seen = Poll(
        [&] {
            shot = screenshot();
            return !shot.empty() && accept(shot);
        },
        timeoutMs, 100);
    // Filled on a timeout too, so a failing test can look at the final shot, which is empty if
    // that screenshot failed.
    if (last) *last = shot;
    return seen;
}

}  // namespace e2e
