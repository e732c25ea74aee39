// Runs quorin-trace and splits what it prints into the creation, the ticks
// and the exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TraceTick {
    uint32_t clock = 0;
    std::vector<std::string>
        events;  // the lines after the tick line, up to the next tick or the exit
};

struct TraceRun {
    int status = -1;                 // quorin-trace's own exit status
    std::vector<std::string> lines;  // everything it printed
    std::optional<uint32_t> createClock;
    std::vector<std::string> beforeTicks;  // between the create line and the first tick
    std::vector<TraceTick> ticks;
    std::optional<int> exitCode;  // the program's, from the exit line
};

// `arguments` are passed to quorin-trace as they stand (shell words).
TraceRun RunTrace(const std::string& arguments);

struct DibLine {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<DibLine> ParseDib(const std::string& line);
// The dib lines of a tick whose resource name starts with `prefix` ("BILD", "TEXT").
std::vector<DibLine> DibsOf(const TraceTick& tick, const std::string& prefix);

// "" when the two agree, else where and how they first differ.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected);

// A control.ini in a scratch file, removed with the object.
class IniFile {
public:
    explicit IniFile(const std::string& content);
    ~IniFile();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
