#include "settings/lock_settings.h"

#include "shell/shell_state.h"

char LockPassword[PasswordLimit + 1];

static BOOL LockInherited = FALSE;

namespace {

BOOL SectionHasEntries(LPCSTR section) {
    char keys[256];
    GetPrivateProfileString(section, nullptr, "", keys, sizeof keys, SaverStrings.iniFile);
    return keys[0] != 0;
}

// A file that gives nothing reads as one without either section: the two
// cannot be told apart, and both keep what was read before.
BOOL FileAnswers() {
    return SectionHasEntries(SaverAppName) || SectionHasEntries(SaverStrings.pwSection);
}

}  // namespace

void ReadLockSettings() {
    SaverSettings.pwProtected =
        GetPrivateProfileInt(SaverAppName, SaverStrings.pwProtectedKey, 0, SaverStrings.iniFile);
    GetPrivateProfileString(SaverStrings.pwSection, SaverStrings.pwKey, "", LockPassword,
                            sizeof LockPassword, SaverStrings.iniFile);
}

BOOL RereadLockSettings() {
    if (!FileAnswers()) return FALSE;
    const WORD pwProtected = SaverSettings.pwProtected;
    char password[PasswordLimit + 1];
    lstrcpy(password, LockPassword);
    ReadLockSettings();
    // Asked again after the reads: a file that went away meanwhile gave
    // defaults, and what was read before comes back.
    const BOOL answered = FileAnswers();
    if (!answered) {
        SaverSettings.pwProtected = pwProtected;
        lstrcpy(LockPassword, password);
    }
    SecureZeroMemory(password, sizeof password);
    return answered;
}

void InheritLockSettings(LPCSTR storedPassword) {
    LockInherited = TRUE;
    SaverSettings.pwProtected = 1;
    WORD n = 0;
    for (; storedPassword[n] != 0 && n < PasswordLimit; ++n) LockPassword[n] = storedPassword[n];
    LockPassword[n] = 0;
}

void StartLockSettings() {
    if (LockInherited)
        RereadLockSettings();
    else
        ReadLockSettings();
}

void ResetLockSettings() {
    LockInherited = FALSE;
    SecureZeroMemory(LockPassword, sizeof LockPassword);
}
