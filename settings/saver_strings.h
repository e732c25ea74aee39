// Texts from the string table: profile names and the messages of the
// change-password and configure dialogs. Each buffer holds at most its size less one character.
#pragma once

#include "platform/windows.h"

struct SaverStringsRecord {
    char pwProtectedKey[22];        // IDS_PWPROTECTED_KEY
    char iniFile[13];               // IDS_INI_FILE
    char pwSection[22];             // IDS_PW_SECTION
    char pwKey[16];                 // IDS_PW_KEY
    char msgMismatch[255];          // IDS_MSG_MISMATCH
    char captionChange[30];         // IDS_CAPTION_CHANGE
    char msgOldWrong[255];          // IDS_MSG_OLD_WRONG
    char msgNoHelpMemory[255];      // IDS_MSG_NO_HELP_MEMORY
    char helpFile[13];              // IDS_HELP_FILE
    char msgNotSaved[255];          // IDS_MSG_NOT_SAVED: the two flags could not be written
    char msgPasswordNotSaved[255];  // IDS_MSG_PASSWORD_NOT_SAVED: the password could not be written
};
extern SaverStringsRecord SaverStrings;

// Fills every buffer from the string table of SaverInstance. Must run before
// anything reads or writes the profile file.
void LoadSaverStrings();
