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
    if (uid < 0) return;
    if (chown(path.c_str(), uid, uid) != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (chown(entry.path().c_str(), uid, uid) != 0) return;
    }
}

std::string WaylandSocketIn(const std::string& runtime) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime, error)) {
        const std::string name = entry.path().filename();
        if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) return name;
    }
    return "";
}

}  // namespace

Sway::Sway() {
    if (home_.path().empty()) {
        whyNot_ = "no temporary folder";
        return;
    }
    if (CommandOutput("command -v sway").empty()) {
        whyNot_ = "sway is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    // A uid of no one's, so that nothing of ours meets anything of the user's.
    if (getuid() == 0) uid_ = 61000 + getpid() % 4000;
    const std::string runtime = home_.path() + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(configDir());
    std::filesystem::permissions(home_.path(), std::filesystem::perms::owner_all |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_exec);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    {
        std::ofstream config(home_.path() + "/sway.config");
        config << "output * bg #FF00FF solid_color\n"
               << "xwayland disable\n"
               << "bindsym Mod4+Return exec touch " << bindingMark() << "\n";
    }
    GiveTo(home_.path(), uid_);
    sway_ = Process::start(
        asClient({"sway", "-c", home_.path() + "/sway.config"}, {{"WLR_BACKENDS", "headless"},
                                                                 {"WLR_RENDERER", "pixman"},
                                                                 {"WLR_LIBINPUT_NO_DEVICES", "1"}}),
        {}, home_.path() + "/sway.out", home_.path() + "/sway.log");
    const bool answered = Poll(
        [&] {
            socket_ = WaylandSocketIn(runtime);
            return !socket_.empty() && command({"swaymsg", "-t", "get_outputs"});
        },
        10000, 50);
    if (!answered) {
        whyNot_ = "sway did not start: " + ReadFile(home_.path() + "/sway.log");
        socket_.clear();
    }
}

Sway::~Sway() {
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
    GiveTo(configDir(), uid_);
    return true;
}

std::vector<std::string> Sway::asClient(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env) const {
    std::vector<std::string> full{"env",
                                  "-i",
                                  "PATH=/usr/local/bin:/usr/bin:/bin",
                                  "HOME=" + home_.path(),
                                  "XDG_CONFIG_HOME=" + configDir(),
                                  "XDG_RUNTIME_DIR=" + home_.path() + "/runtime"};
    for (const auto& [name, value] : env) full.push_back(name + "=" + value);
    if (uid_ >= 0) {
        const std::string id = std::to_string(uid_);
        full.insert(full.end(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

Process Sway::run(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env) {
    const std::string base = home_.path() + "/run" + std::to_string(runFiles_.size() + 1);
    Process process = Process::start(asClient(argv, env), {}, base + ".out", base + ".err");
    runFiles_[process.pid()] = base;
    return process;
}

std::string Sway::errors(const Process& process) const {
    const auto run = runFiles_.find(process.pid());
    return run == runFiles_.end() ? "" : ReadFile(run->second + ".err");
}

bool Sway::command(const std::vector<std::string>& argv, std::string* out, int timeoutMs) {
    const std::string base = home_.path() + "/tool";
    std::map<std::string, std::string> env{{"WAYLAND_DISPLAY", socket_}};
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(home_.path() + "/runtime", error)) {
        const std::string name = entry.path().filename();
        if (name.rfind("sway-ipc.", 0) == 0) env["SWAYSOCK"] = entry.path();
    }
    Process tool = Process::start(asClient(argv, env), {}, base + ".out", base + ".err");
    int code = -1;
    if (!tool.wait(timeoutMs, &code)) tool.kill();
    if (out) *out = ReadFile(base + ".out");
    return code == 0;
}

std::string Sway::globals() {
    std::string out;
    command({"wayland-info"}, &out);
    return out;
}

std::string Sway::startXWayland() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    // Its own server rather than sway's, which brings no cookie and then
    // turns local clients away: this one runs without access control.
    xwayland_ = Process::start(asClient({"Xwayland", "-rootless", "-ac", "-nolisten", "tcp",
                                         "-displayfd", std::to_string(fds[1])},
                                        {{"WAYLAND_DISPLAY", socket_}}),
                               {}, "", home_.path() + "/xwayland.log", fds[1]);
    close(fds[1]);
    const std::string name = ReadDisplayName(fds[0], xwayland_);
    close(fds[0]);
    return name;
}

Image Sway::screenshot() {
    std::string ppm;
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
    if (last) *last = shot;
    return seen;
}

}  // namespace e2e
