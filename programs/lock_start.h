// Whether a start of the real program locks the screen: asked the same way by
// `quorin`, which holds an X display itself, and by the show it starts.
#pragma once

#include <string>

#include "platform/types.h"

// Saver mode with password protection on, read by the saver's own settings
// code, or inherited from the lock that started this show. A start that
// locks leaves the stored password in the environment of every show the lock
// starts later.
bool LocksTheScreen(HINSTANCE module, const std::string& commandLine);

// Core dumps off for this process and what it starts: a core file of the
// lock would hold what was typed at the prompt. False, with a line on
// stderr, when they cannot be turned off.
bool KeepSecretsOutOfCoreDumps();
