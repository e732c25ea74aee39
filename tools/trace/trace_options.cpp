/*
 * Fills a TraceOptions from the command line, starting with the struct's defaults and replacing a
 * field for each option found. Numbers and the dump file's ending are checked before they are
 * stored, and the first bad option ends the parse with a message instead of a partial result. A
 * repeated option keeps its last value.
 */
#include "tools/trace/trace_options.h"

#include <cerrno>
#include <cstdlib>

const char* const TraceUsage =
    "usage: quorin-trace [--screen WxH] [--clock MS] [--ticks N] [--ini FILE] [--dump "
    "FILE.png|FILE.bmp] [--presents]\n";

namespace {

// The first character must be a digit because strtoull would skip leading spaces and accept a
// sign, turning "-1" into a huge number. On failure value may still have been changed.
bool ParseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success.
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value <= limit;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<TraceOptions> ParseTraceOptions(int argc, char** argv, std::string& error) {
    TraceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Handled before the check below, as the only option without a value.
        if (option == "--presents") {
            options.presents = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = option + " wants a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        unsigned long long number = 0;
        if (option == "--screen") {
            // Splits at the first x, so "640x480x2" leaves "480x2" as the height, which fails.
            const size_t x = value.find('x');
            unsigned long long width = 0;
            unsigned long long height = 0;
            // Screen places are 16-bit signed numbers.
            if (x == std::string::npos || !ParseUnsigned(value.substr(0, x), 32767, width) ||
                !ParseUnsigned(value.substr(x + 1), 32767, height) || width == 0 || height == 0) {
                error = "--screen wants WIDTHxHEIGHT, each 1 to 32767: " + value;
                return std::nullopt;
            }
            options.screenWidth = static_cast<int>(width);
            options.screenHeight = static_cast<int>(height);
        } else if (option == "--clock") {
            if (!ParseUnsigned(value, 0xFFFFFFFFull, number)) {
                error = "--clock wants milliseconds, 0 to 4294967295: " + value;
                return std::nullopt;
            }
            options.clockStart = static_cast<uint32_t>(number);
        } else if (option == "--ticks") {
            if (!ParseUnsigned(value, 10000000, number)) {
                error = "--ticks wants a count, 0 to 10000000: " + value;
                return std::nullopt;
            }
            options.ticks = static_cast<int>(number);
        } else if (option == "--ini") {
            options.iniFile = value;
        } else if (option == "--dump") {
            if (!EndsWith(value, ".png") && !EndsWith(value, ".bmp")) {
                error = "--dump wants a file ending in .png or .bmp: " + value;
                return std::nullopt;
            }
            options.dumpFile = value;
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    return options;
}
