/*
 * Runs programs against a private Xvfb server and reads back what they print and show. The
 * constructor sets up a temporary home, starts the server and keeps the display name it reports;
 * an empty name means failure, so callers check ok() first. Output files live in that home, with a
 * record keyed by pid to find them again. Screenshots go from an external tool's stdout through
 * the PPM parser, and a failed capture ends as an empty image.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/harness/harness.h"

namespace e2e {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

int Image::count(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : pixels) n += p == colour;
    return n;
}

Image ParsePpm(const std::string& bytes) {
    Image image;
    size_t at = 0;
    // At the end of the input this gives an empty token, which atoi turns into 0, so a header cut
    // short is refused by the size check below.
    auto token = [&]() -> std::string {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
                continue;
            }
            break;
        }
        const size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        return bytes.substr(start, at - start);
    };
    if (token() != "P6") return image;
    const int width = std::atoi(token().c_str());
    const int height = std::atoi(token().c_str());
    const int maxval = std::atoi(token().c_str());
    // Exactly one byte, since the first sample may itself have the value of a blank.
    ++at;  // the single blank after the header
    // ImageMagick writes 16-bit samples unless told otherwise; take the high bytes.
    const size_t sampleBytes = maxval == 255 ? 1 : maxval == 65535 ? 2 : 0;
    // Has to precede the pixel loop, which checks no bounds: a 2 x 1 image of 16-bit samples needs
    // 3 * 2 * 2 * 1 = 12 bytes here.
    if (width <= 0 || height <= 0 || sampleBytes == 0 ||
        bytes.size() < at + 3 * sampleBytes * static_cast<size_t>(width) * height)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // 16-bit samples are stored high byte first, so the bytes 12 34 56 78 9A BC (hex) give
    // 0x12569A.
    for (size_t i = 0; i < image.pixels.size(); ++i, p += 3 * sampleBytes)
        image.pixels[i] = uint32_t(p[0]) << 16 | uint32_t(p[sampleBytes]) << 8 | p[2 * sampleBytes];
    return image;
}

std::string ReadDisplayName(int fd, Process& server) {
    std::string number;
    const int64_t deadline = NowMs() + 10000;
    while (NowMs() < deadline) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 100) <= 0) {
            if (!server.running() || server.wait(0)) break;
            continue;
        }
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number.empty() ? "" : ":" + number;
}

Display::Display(int width, int height, int depth, const std::vector<std::string>& serverOptions) {
    if (home_.path().empty()) return;
    std::filesystem::create_directories(configDir());
    std::filesystem::create_directories(home_.path() + "/runtime");
    std::filesystem::permissions(home_.path() + "/runtime", std::filesystem::perms::owner_all);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // -noreset keeps the server's state when its last client leaves; otherwise a background set by
    // a short-lived tool could be gone before the next program starts.
    serverOptions_ = {"-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-auth", "/dev/null"};
    serverOptions_.insert(serverOptions_.end(), serverOptions.begin(), serverOptions.end());
    name_ = startServer("");
}

std::string Display::startServer(const std::string& number) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    // With no number, -displayfd lets the server pick a free display; either
    // way it tells us the display once it answers there.
    std::vector<std::string> argv{"Xvfb"};
    if (!number.empty()) argv.push_back(number);
    argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1])});
    argv.insert(argv.end(), serverOptions_.begin(), serverOptions_.end());
    server_ = Process::start(argv, {}, "", home_.path() + "/xvfb.log", fds[1]);
    // Our copy of the write end has to go before reading: while it is open, the pipe cannot report
    // end of file after the server dies.
    close(fds[1]);
    const std::string name = ReadDisplayName(fds[0], server_);
    close(fds[0]);
    return name;
}

bool Display::replaceServer() {
    if (!ok()) return false;
    // The old server must be gone first, since two cannot serve the same display number. The home
    // and the recorded outputs stay.
    server_.kill();
    return startServer(name_) == name_;
}

Display::~Display() { server_.kill(); }

std::map<std::string, std::string> Display::environment() const {
    // Empty, so that a test run in a Wayland session still shows here.
    return {{"DISPLAY", name_},
            {"WAYLAND_DISPLAY", ""},
            {"HOME", home_.path()},
            {"XDG_CONFIG_HOME", configDir()},
            {"XDG_RUNTIME_DIR", home_.path() + "/runtime"}};
}

Process Display::run(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& extraEnv) {
    std::map<std::string, std::string> env = environment();
    // Entries given by the caller win, so a test can point XDG_CONFIG_HOME elsewhere.
    for (const auto& [k, v] : extraEnv) env[k] = v;
    static int serial = 0;
    const std::string base = home_.path() + "/proc" + std::to_string(++serial);
    Process process = Process::start(argv, env, base + ".out", base + ".err");
    // With serial 3 and pid 4321, the file pid4321 holds the path ending in /proc3, without a
    // newline because output() and errors() append the suffix directly.
    std::ofstream(home_.path() + "/pid" + std::to_string(process.pid())) << base;
    return process;
}

std::string Display::output(const Process& process) const {
    return ReadFile(ReadFile(home_.path() + "/pid" + std::to_string(process.pid())) + ".out");
}

std::string Display::errors(const Process& process) const {
    return ReadFile(ReadFile(home_.path() + "/pid" + std::to_string(process.pid())) + ".err");
}

// Rereads the whole file each time, so text written in pieces is still found; a program that
// buffers its stdout must flush before it shows here.
bool Display::waitForOutput(const Process& process, const std::string& text, int timeoutMs) const {
    return Poll([&] { return output(process).find(text) != std::string::npos; }, timeoutMs);
}

bool Display::command(const std::vector<std::string>& argv, int timeoutMs) {
    Process p = Process::start(argv, environment());
    int code = -1;
    return p.wait(timeoutMs, &code) && code == 0;
}

bool Display::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return command(argv);
}

// The shell inherits the test's own environment, so DISPLAY is set in the command itself, e.g.
// :5.0 for screen 0 of display :5.
Image Display::screenshot(int screen) {
    return ParsePpm(CommandOutput("DISPLAY=" + name_ + "." + std::to_string(screen) +
                                  " /usr/bin/import -window root -depth 8 ppm:- 2>/dev/null"));
}

bool Display::waitForScreen(const std::function<bool(const Image&)>& accept, int timeoutMs,
                            Image* last, int screen) {
    Image shot;
    const bool ok = Poll(
        [&] {
            shot = screenshot(screen);
            // A failed capture counts as not accepted, so `accept` can index pixels without
            // checking for an empty image.
            return !shot.empty() && accept(shot);
        },
        timeoutMs, 50);
    // Handed over on a timeout too, so a failing test can describe the screen; empty when the last
    // capture failed.
    if (last) *last = std::move(shot);
    return ok;
}

}  // namespace e2e
