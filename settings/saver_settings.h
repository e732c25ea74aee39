// The two flags kept in the saver's own section of the profile file.
#pragma once

#include "platform/windows.h"

struct SaverSettingsRecord {
    WORD soundOn;      // "Tonausgabe": 0 silent, anything else plays sounds
    WORD pwProtected;  // "PWProtected": 0 input ends the show at once
};
extern SaverSettingsRecord SaverSettings;

// Both flags from the profile, 0 where an entry is missing. Needs
// LoadSaverStrings (file and key names) and SaverAppName (section).
void ReadSaverSettings();
// Stores `value` as unsigned decimal text under section/key of the profile
// file; FALSE when it could not be stored.
BOOL WriteSaverSetting(LPCSTR section, LPCSTR key, WORD value);
