// Texts from the string table: profile names and the messages of the
// change-password and configure dialogs. Each buffer holds at most its size less one character.
#pragma once

#include "platform/windows.h"

struct SaverStringsRecord {
    char pwProtectedKey[22];    // 1000
    char iniFile[13];           // 1001
    char pwSection[22];         // 1002
    char pwKey[16];             // 1003
    char msgMismatch[255];      // 1004
    char captionChange[30];     // 1005
    char msgOldWrong[255];      // 1006
    char msgNoHelpMemory[255];  // 1008
    char helpFile[13];          // 1009
    char msgNotSaved[255];      // 1010: the two flags could not be written
    char msgPasswordNotSaved[255];  // 1011: the password could not be written
};
extern SaverStringsRecord SaverStrings;

// Fills every buffer from the string table of SaverInstance. Must run before
// anything reads or writes the profile file.
void LoadSaverStrings();
