/*
 * Runs quorin-trace through the shell and sorts its output into a TraceRun, keeping the raw lines
 * for exact comparison beside the per-tick view. ParseDib and DibsOf read drawing lines out of a
 * tick, and FirstDifference turns a mismatch into a readable message. IniFile supplies the scratch
 * configuration whose path goes into the arguments.
 */
#include "tests/golden/trace_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TraceRun RunTrace(const std::string& arguments) {
    TraceRun run;
    const std::string command = std::string(QUORIN_TRACE) + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    // The run then keeps its status of -1 and has no lines.
    if (!pipe) return run;
    std::string current;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        current += buffer;
        // fgets hands over at most 4095 characters, so a longer line arrives in pieces and is
        // joined until its newline comes.
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) run.lines.push_back(current);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    for (const std::string& line : run.lines) {
        // Only the first create line before any tick sets the clock; a later one is filed like an
        // ordinary line. A number that cannot be read makes stoul throw.
        if (line.rfind("create ", 0) == 0 && !run.createClock && run.ticks.empty()) {
            run.createClock = static_cast<uint32_t>(std::stoul(line.substr(7)));
        } else if (line.rfind("tick ", 0) == 0) {
            run.ticks.push_back(TraceTick{static_cast<uint32_t>(std::stoul(line.substr(5))), {}});
        } else if (line.rfind("exit ", 0) == 0) {
            run.exitCode = std::stoi(line.substr(5));
        } else if (run.ticks.empty()) {
            run.beforeTicks.push_back(line);
        } else {
            // Lines between the last tick and the exit land here too, so the closing "sound null
            // 0" belongs to the last tick.
            run.ticks.back().events.push_back(line);
        }
    }
    return run;
}

std::optional<DibLine> ParseDib(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    DibLine dib;
    // Text after the height is ignored; a missing or non-numeric field gives nullopt.
    if (!(in >> kind >> dib.name >> dib.x >> dib.y >> dib.width >> dib.height) || kind != "dib")
        return std::nullopt;
    return dib;
}

std::vector<DibLine> DibsOf(const TraceTick& tick, const std::string& prefix) {
    std::vector<DibLine> found;
    for (const std::string& line : tick.events)
        if (const auto dib = ParseDib(line); dib && dib->name.rfind(prefix, 0) == 0)
            found.push_back(*dib);
    return found;
}

std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected) {
    // Runs to the longer length, so a trace that stops early differs at its first missing line.
    for (size_t i = 0; i < got.size() || i < expected.size(); ++i) {
        const std::string a = i < got.size() ? got[i] : "<nothing>";
        const std::string b = i < expected.size() ? expected[i] : "<nothing>";
        if (a == b) continue;
        std::string context;
        // Up to three preceding lines are shown; they agreed on both sides, so got is enough.
        for (size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) context += "\n    " + got[k];
        return "line " + std::to_string(i + 1) + ": got \"" + a + "\", expected \"" + b +
               "\"; after:" + context;
    }
    return "";
}

IniFile::IniFile(const std::string& content) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorin-golden-XXXXXX").string();
    // mkstemp creates the file and writes its final name into pattern, which is why the path is
    // taken only afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    path_ = pattern;
    // The unnamed stream closes at the end of the statement, so the content is written out before
    // anyone uses the path.
    std::ofstream(path_, std::ios::binary) << content;
}

IniFile::~IniFile() { std::remove(path_.c_str()); }
