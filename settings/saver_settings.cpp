#include "settings/saver_settings.h"

#include "shell/shell_state.h"
#include "settings/saver_strings.h"

SaverSettingsRecord SaverSettings = {};

void ReadSaverSettings() {
    SaverSettings.soundOn =
        GetPrivateProfileInt(SaverAppName, "Tonausgabe", 0, SaverStrings.iniFile);
    SaverSettings.pwProtected =
        GetPrivateProfileInt(SaverAppName, SaverStrings.pwProtectedKey, 0, SaverStrings.iniFile);
}

BOOL WriteSaverSetting(LPCSTR section, LPCSTR key, WORD value) {
    char text[50];
    wsprintf(text, "%u", value);
    return WritePrivateProfileString(section, key, text, SaverStrings.iniFile);
}
