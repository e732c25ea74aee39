/*
 * Keeps the program's settings and texts in two global records and moves the settings to and from
 * the profile file. The texts come first: LoadSaverStrings supplies the file and key names that
 * ReadSaverSettings then reads with. The sound flag is read here, while the lock's part is left to
 * StartLockSettings.
 */
#include "settings/saver_settings.h"

#include "resources/resource_ids.h"
#include "settings/lock_settings.h"
#include "shell/shell_state.h"

SaverSettingsRecord SaverSettings = {};
SaverStringsRecord SaverStrings = {};

namespace {

// A text of the string table into its buffer, cut to the buffer's size.
template <size_t Size>
void LoadInto(UINT id, char (&buffer)[Size]) {
    // Size is deduced from the array, so a buffer can be resized in its record alone. LoadString
    // counts the ending zero: iniFile[13] takes 12 characters.
    LoadString(SaverInstance, id, buffer, Size);
}

}  // namespace

void LoadSaverStrings() {
    LoadInto(IDS_PWPROTECTED_KEY, SaverStrings.pwProtectedKey);
    LoadInto(IDS_INI_FILE, SaverStrings.iniFile);
    LoadInto(IDS_PW_SECTION, SaverStrings.pwSection);
    LoadInto(IDS_PW_KEY, SaverStrings.pwKey);
    LoadInto(IDS_MSG_MISMATCH, SaverStrings.msgMismatch);
    LoadInto(IDS_CAPTION_CHANGE, SaverStrings.captionChange);
    LoadInto(IDS_MSG_OLD_WRONG, SaverStrings.msgOldWrong);
    LoadInto(IDS_HELP_FILE, SaverStrings.helpFile);
    LoadInto(IDS_MSG_NO_HELP_MEMORY, SaverStrings.msgNoHelpMemory);
    LoadInto(IDS_MSG_NOT_SAVED, SaverStrings.msgNotSaved);
    LoadInto(IDS_MSG_PASSWORD_NOT_SAVED, SaverStrings.msgPasswordNotSaved);
}

void ReadSaverSettings() {
    SaverSettings.soundOn = GetPrivateProfileInt(SaverAppName, SoundKey, 0, SaverStrings.iniFile);
    StartLockSettings();
}

// A WORD has at most five digits (65535), so the text fits the buffer easily.
BOOL WriteSaverSetting(LPCSTR section, LPCSTR key, WORD value) {
    char text[50];
    wsprintf(text, "%u", value);
    return WritePrivateProfileString(section, key, text, SaverStrings.iniFile);
}
