// Which mode a command line selects. Pure: the caller hands in the
// comparison (the program gives lstrcmpi).
#pragma once

#include <cstdint>

enum class RunMode {
    Saver,             // "/s", "-s", "s"
    ConfigureOwned,    // "/c", "-c", "c": owned by the active window
    ConfigureUnowned,  // anything else, the empty text included
};

// Gives 0 when the texts are equal but for the case of letters (lstrcmpi's contract).
typedef int16_t (*TextCompare)(const char* a, const char* b);

// The forms are tried in the order "/s", "-s", "s", "/c", "-c", "c"; the
// whole text must match one of them. Nothing is trimmed.
RunMode ChooseRunMode(const char* commandLine, TextCompare compare);
