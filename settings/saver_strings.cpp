#include "settings/saver_strings.h"

#include "resources/shell_state.h"

SaverStringsRecord SaverStrings = {};

void LoadSaverStrings()
{
    LoadString(SaverInstance, 1000, SaverStrings.pwProtectedKey, sizeof SaverStrings.pwProtectedKey);
    LoadString(SaverInstance, 1001, SaverStrings.iniFile, sizeof SaverStrings.iniFile);
    LoadString(SaverInstance, 1002, SaverStrings.pwSection, sizeof SaverStrings.pwSection);
    LoadString(SaverInstance, 1003, SaverStrings.pwKey, sizeof SaverStrings.pwKey);
    LoadString(SaverInstance, 1004, SaverStrings.msgMismatch, sizeof SaverStrings.msgMismatch);
    LoadString(SaverInstance, 1005, SaverStrings.captionChange, sizeof SaverStrings.captionChange);
    LoadString(SaverInstance, 1006, SaverStrings.msgOldWrong, sizeof SaverStrings.msgOldWrong);
    LoadString(SaverInstance, 1009, SaverStrings.helpFile, sizeof SaverStrings.helpFile);
    LoadString(SaverInstance, 1008, SaverStrings.msgNoHelpMemory,
               sizeof SaverStrings.msgNoHelpMemory);
    LoadString(SaverInstance, 1010, SaverStrings.msgNotSaved, sizeof SaverStrings.msgNotSaved);
    LoadString(SaverInstance, 1011, SaverStrings.msgPasswordNotSaved,
               sizeof SaverStrings.msgPasswordNotSaved);
}
