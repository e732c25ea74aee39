// The real program: the saver on the first display system that can show it,
// under that system's guard when it locks the screen.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/display_backends.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/standard_descriptors.h"
#include "platform/startup.h"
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

// Saver mode with password protection on, read by the saver's own settings
// code, or inherited from the lock that started this show.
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

// A core file of the lock would hold what was typed at the prompt. The limit
// goes on to the show the guardian starts; the show, which is this program
// started again, comes here itself, since an exec makes it dumpable again.
bool KeepSecretsOutOfCoreDumps() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) == 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0) return true;
    std::perror("quorin: cannot turn core dumps off, so the screen is not locked");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::SecureStandardDescriptors()) return 1;
    const std::string commandLine = platform::CommandLineText(argc, argv);
    const HINSTANCE module = platform::LoadModuleImage(platform::ProgramModule);
    const bool locks = LocksTheScreen(module, commandLine);
    if (locks && !KeepSecretsOutOfCoreDumps()) return 1;
    const auto locksTheScreen = [&] { return locks; };
    // Configure mode wants desktop windows; the show, the system that can lock.
    const bool desktopWindows = ChooseRunMode(commandLine.c_str(), lstrcmpi) != RunMode::Saver;
    const platform::DisplaySystem* system = platform::ChooseDisplaySystem(desktopWindows);
    if (!system) {
        std::fprintf(stderr,
                     "quorin: cannot open the display (neither WAYLAND_DISPLAY nor DISPLAY names "
                     "a server that answers)\n");
        return 1;
    }
    if (system->guardTheLock) {
        if (std::optional<int> code = system->guardTheLock(argv, locksTheScreen)) return *code;
    }
    std::unique_ptr<platform::Backend> backend = system->createBackend();
    if (!backend) {
        std::fprintf(stderr, "quorin: cannot open the display (%s does not answer)\n",
                     system->name);
        return 1;
    }
    platform::InstallBackend(std::move(backend));
    const int code = platform::RunProgram(module, commandLine, SaverMain);
    if (code == 0 && locks && system->endTheLock) system->endTheLock();
    return code;
}
