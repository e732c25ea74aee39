// What the lock goes by: the protection flag (SaverSettings.pwProtected) and
// the stored password, as last read from the profile file. The file is read
// afresh at every attempt, but the profile functions answer a file that is
// gone, refused or unreadable with their defaults, which would open a locked
// screen: what was read before stays until the file answers again.
#pragma once

#include "settings/saver_settings.h"

// The stored form of the password as last read; empty when none is stored.
extern char LockPassword[PasswordLimit + 1];

// The flag and the password from the file as it stands, the defaults where
// entries are missing. At the start of the show or the configure dialog.
void ReadLockSettings();
// ReadLockSettings when the file answers, that is, holds an entry in the
// saver's section or in the password's section; otherwise both stay as they
// are. TRUE when the file answered.
BOOL RereadLockSettings();

// For a show started again under a lock that is already on: protection on
// and the password the lock began with, kept where the file does not answer
// when the show starts (a file gone meanwhile must not unlock a restarted show).
void InheritLockSettings(LPCSTR storedPassword);
// At the start of the show or the configure dialog: ReadLockSettings, or for
// an inherited lock RereadLockSettings.
void StartLockSettings();
// For tests: no lock inherited, as the process starts.
void ResetLockSettings();
