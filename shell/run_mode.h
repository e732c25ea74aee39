// Which mode a command line selects. Pure: no platform call is made unless
// the caller hands one in as the comparison.
#pragma once

#include <cstdint>

enum class RunMode {
    Saver,              // "/s", "-s", "s"
    ConfigureOwned,     // "/c", "-c", "c": owned by the active window
    ConfigureUnowned,   // anything else, the empty text included
};

// Gives 0 when the texts are equal but for the case of letters (lstrcmpi's contract).
typedef int16_t (*TextCompare)(const char* a, const char* b);

// Equality without regard to case, ASCII letters folded; enough for the forms.
int16_t CompareIgnoringCase(const char* a, const char* b);

// The forms are tried in the order "/s", "-s", "s", "/c", "-c", "c"; the
// whole text must match one of them. Nothing is trimmed.
RunMode ChooseRunMode(const char* commandLine, TextCompare compare = CompareIgnoringCase);
