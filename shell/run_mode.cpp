#include "shell/run_mode.h"

namespace {

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int16_t CompareIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(FoldCase(*a));
        const unsigned char y = static_cast<unsigned char>(FoldCase(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

RunMode ChooseRunMode(const char* commandLine, TextCompare compare)
{
    static const char* const saverForms[] = {"/s", "-s", "s"};
    static const char* const configureForms[] = {"/c", "-c", "c"};
    for (const char* form : saverForms)
        if (compare(commandLine, form) == 0)
            return RunMode::Saver;
    for (const char* form : configureForms)
        if (compare(commandLine, form) == 0)
            return RunMode::ConfigureOwned;
    return RunMode::ConfigureUnowned;
}
