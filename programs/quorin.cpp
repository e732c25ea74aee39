// The real program: the saver on the first display system that can show it,
// under that system's guard when it locks the screen.
#include <cstdio>
#include <optional>

#include "platform/display_backends.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/standard_descriptors.h"
#include "platform/startup.h"
#include "resources/resource_ids.h"
#include "shell/run_mode.h"

namespace {

// Saver mode with password protection on, read as the saver reads it: the
// profile section, key and file named by the module's string table.
bool LocksTheScreen(HINSTANCE module, const std::string& commandLine) {
    if (ChooseRunMode(commandLine.c_str(), lstrcmpi) != RunMode::Saver) return false;
    char section[40], key[22], file[13];
    LoadString(module, IDS_APP_NAME, section, sizeof section);
    LoadString(module, IDS_PWPROTECTED_KEY, key, sizeof key);
    LoadString(module, IDS_INI_FILE, file, sizeof file);
    return GetPrivateProfileInt(section, key, 0, file) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::SecureStandardDescriptors()) return 1;
    const std::string commandLine = platform::CommandLineText(argc, argv);
    const HINSTANCE module = platform::LoadModuleImage(platform::ProgramModule);
    const auto locksTheScreen = [&] { return LocksTheScreen(module, commandLine); };
    for (const platform::DisplaySystem& system : platform::DisplaySystems()) {
        if (!system.guardTheLock) continue;
        if (std::optional<int> code = system.guardTheLock(argv, locksTheScreen)) return *code;
    }
    std::unique_ptr<platform::Backend> backend = platform::CreateDisplayBackend();
    if (!backend) {
        std::fprintf(stderr,
                     "quorin: cannot open the display (is DISPLAY set and an X server running?)\n");
        return 1;
    }
    platform::InstallBackend(std::move(backend));
    return platform::RunProgram(module, commandLine, SaverMain);
}
