// The change-password dialog: sets a first password, replaces or removes the
// stored one. A new password is written at once.
#pragma once

#include "resources/exports.h"
#include "settings/saver_settings.h"

// The stored (scrambled) password as read when the dialog opened; a password
// counts as stored when the first byte is not zero.
extern char StoredPassword[PasswordLimit + 1];
// What the last help request's WinHelp gave: nonzero when help started.
extern BOOL HelpStarted;
