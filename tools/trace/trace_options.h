// Command-line options of quorin-trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TraceOptions {
    int screenWidth = 640;
    int screenHeight = 480;
    uint32_t clockStart = 0;
    int ticks = 100;        // WM_TIMER ticks before the key press
    std::string iniFile;    // copied in as control.ini; empty for none
    std::string dumpFile;   // final screen, .png or .bmp; empty for none
    bool presents = false;  // a line for each rectangle presented
};

// Null, with `error` set, on bad options.
std::optional<TraceOptions> ParseTraceOptions(int argc, char** argv, std::string& error);
extern const char* const TraceUsage;
