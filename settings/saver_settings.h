// The settings and the string store: the two flags kept in the saver's own
// section of the profile file, the texts of the string table, and the fixed
// names and limits that the settings and the dialogs share. The file's name,
// the password's section and key and the protection flag's key come from the
// string table (SaverStrings); the flags' section is SaverAppName, which the
// shell loads at start-up (shell/shell_state.h).
#pragma once

#include "platform/windows.h"

// The sound flag's key: a constant of the program, not a string-table text.
const char SoundKey[] = "Tonausgabe";
// Longest password the dialogs take, and the most that is read of a stored one.
const int16_t PasswordLimit = 20;
// The company's caption: set on both password dialogs and on the message
// boxes whose caption is not a string-table text.
const char CompanyCaption[] = "Quorin GmbH";

struct SaverSettingsRecord {
    WORD soundOn;      // SoundKey: 0 silent, anything else plays sounds
    WORD pwProtected;  // SaverStrings.pwProtectedKey: 0 input ends the show at once
};
extern SaverSettingsRecord SaverSettings;

// Texts from the string table: profile names and the messages of the
// change-password and configure dialogs. Each buffer holds at most its size
// less one character.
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
// Both flags from the profile, 0 where an entry is missing, and the stored
// password the lock goes by (settings/lock_settings.h). Needs
// LoadSaverStrings (file and key names) and SaverAppName (section).
void ReadSaverSettings();
// Stores `value` as unsigned decimal text under section/key of the profile
// file; FALSE when it could not be stored.
BOOL WriteSaverSetting(LPCSTR section, LPCSTR key, WORD value);
