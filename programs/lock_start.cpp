#include "programs/lock_start.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kernel.h"
#include "resources/resource_ids.h"
#include "settings/lock_settings.h"
#include "settings/saver_settings.h"
#include "shell/run_mode.h"
#include "shell/shell_state.h"

namespace {

// A show that the lock's guardian starts again after a crash inherits, in
// this variable, the stored password the lock began with: control.ini may be
// gone by then, and the new show must still ask for that password.
constexpr char kLockedPasswordVariable[] = "QUORIN_LOCKED_PASSWORD";

}  // namespace

bool LocksTheScreen(HINSTANCE module, const std::string& commandLine) {
    if (ChooseRunMode(commandLine.c_str(), lstrcmpi) != RunMode::Saver) return false;
    SaverInstance = module;
    LoadString(module, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
    LoadSaverStrings();
    if (const char* inherited = std::getenv(kLockedPasswordVariable)) {
        InheritLockSettings(inherited);
        return true;
    }
    ReadLockSettings();
    if (SaverSettings.pwProtected == 0) return false;
    // Every show the guardian starts is this program again, with this environment.
    setenv(kLockedPasswordVariable, LockPassword, 1);
    return true;
}

// The limit goes on to the show the guardian starts; the show comes here
// itself, since an exec makes it dumpable again.
bool KeepSecretsOutOfCoreDumps() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) == 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0) return true;
    std::perror("quorin: cannot turn core dumps off, so the screen is not locked");
    return false;
}
