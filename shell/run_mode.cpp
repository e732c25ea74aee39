/*
 * Compares the whole command line with two short lists of forms, the saver's first, and falls back
 * to ConfigureUnowned when none matches.
 */
#include "shell/run_mode.h"

RunMode ChooseRunMode(const char* commandLine, TextCompare compare) {
    static const char* const saverForms[] = {"/s", "-s", "s"};
    static const char* const configureForms[] = {"/c", "-c", "c"};
    for (const char* form : saverForms)
        if (compare(commandLine, form) == 0) return RunMode::Saver;
    for (const char* form : configureForms)
        if (compare(commandLine, form) == 0) return RunMode::ConfigureOwned;
    return RunMode::ConfigureUnowned;
}
