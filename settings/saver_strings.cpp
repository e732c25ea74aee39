/*
 * Fills one global record of profile names and message texts from the string table. The other
 * settings code reads file, section and key names out of that record, so loading has to come
 * before the first access to the profile file.
 */
#include "settings/saver_strings.h"

#include "resources/resource_ids.h"
#include "shell/shell_state.h"

SaverStringsRecord SaverStrings = {};

// SaverInstance must be set before the call. The members are arrays, so sizeof gives the full
// buffer length, ending zero included: pwSection[22] takes 21 characters and a longer text is cut.
// A member turned into a pointer would break this.
void LoadSaverStrings() {
    LoadString(SaverInstance, IDS_PWPROTECTED_KEY, SaverStrings.pwProtectedKey,
               sizeof SaverStrings.pwProtectedKey);
    LoadString(SaverInstance, IDS_INI_FILE, SaverStrings.iniFile, sizeof SaverStrings.iniFile);
    LoadString(SaverInstance, IDS_PW_SECTION, SaverStrings.pwSection,
               sizeof SaverStrings.pwSection);
    LoadString(SaverInstance, IDS_PW_KEY, SaverStrings.pwKey, sizeof SaverStrings.pwKey);
    LoadString(SaverInstance, IDS_MSG_MISMATCH, SaverStrings.msgMismatch,
               sizeof SaverStrings.msgMismatch);
    LoadString(SaverInstance, IDS_CAPTION_CHANGE, SaverStrings.captionChange,
               sizeof SaverStrings.captionChange);
    LoadString(SaverInstance, IDS_MSG_OLD_WRONG, SaverStrings.msgOldWrong,
               sizeof SaverStrings.msgOldWrong);
    LoadString(SaverInstance, IDS_HELP_FILE, SaverStrings.helpFile, sizeof SaverStrings.helpFile);
    LoadString(SaverInstance, IDS_MSG_NO_HELP_MEMORY, SaverStrings.msgNoHelpMemory,
               sizeof SaverStrings.msgNoHelpMemory);
    LoadString(SaverInstance, IDS_MSG_NOT_SAVED, SaverStrings.msgNotSaved,
               sizeof SaverStrings.msgNotSaved);
    LoadString(SaverInstance, IDS_MSG_PASSWORD_NOT_SAVED, SaverStrings.msgPasswordNotSaved,
               sizeof SaverStrings.msgPasswordNotSaved);
}
