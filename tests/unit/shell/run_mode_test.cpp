/*
 * Runs command lines through ChooseRunMode, which is handed lstrcmpi as its comparison. The table
 * checks the mode chosen for each line. A separate test pins down the comparison itself, because
 * the modes depend on it ignoring case and nothing else.
 */
#include <gtest/gtest.h>

#include "platform/windows.h"
#include "shell/run_mode.h"

namespace {

struct ModeCase {
    const char* commandLine;
    RunMode mode;
};

// The letter may follow a slash, a dash or nothing, in either case, and the whole string has to
// match.
const ModeCase ModeCases[] = {
    {"/s", RunMode::Saver},
    {"-s", RunMode::Saver},
    {"s", RunMode::Saver},
    {"/S", RunMode::Saver},
    {"-S", RunMode::Saver},
    {"S", RunMode::Saver},
    {"/c", RunMode::ConfigureOwned},
    {"-c", RunMode::ConfigureOwned},
    {"c", RunMode::ConfigureOwned},
    {"/C", RunMode::ConfigureOwned},
    {"-C", RunMode::ConfigureOwned},
    {"C", RunMode::ConfigureOwned},
    // Anything beyond the form, around it, or in place of it: configure, no owner.
    {"/s 5", RunMode::ConfigureUnowned},
    {"/c:123", RunMode::ConfigureUnowned},
    {"", RunMode::ConfigureUnowned},
    {" /s", RunMode::ConfigureUnowned},
    {"/s ", RunMode::ConfigureUnowned},
    {"/", RunMode::ConfigureUnowned},
    {"//s", RunMode::ConfigureUnowned},
    {"/p", RunMode::ConfigureUnowned},
    {"/sc", RunMode::ConfigureUnowned},
};

TEST(RunMode, CommandLinesSelectTheirMode) {
    for (const ModeCase& c : ModeCases)
        EXPECT_EQ(ChooseRunMode(c.commandLine, lstrcmpi), c.mode) << '"' << c.commandLine << '"';
}

TEST(RunMode, ComparisonFoldsOnlyCase) {
    EXPECT_EQ(lstrcmpi("/S", "/s"), 0);
    // This difference is what sends a switch with a trailing space to ConfigureUnowned.
    EXPECT_NE(lstrcmpi("/s", "/s "), 0);
    EXPECT_NE(lstrcmpi("", "s"), 0);
    EXPECT_NE(lstrcmpi("t", "s"), 0);
}

}  // namespace
