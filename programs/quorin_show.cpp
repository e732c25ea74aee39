// The show program: the saver on the first display system that can show it,
// under that system's guard when it locks the screen. `quorin` (quorin.cpp)
// starts it for everything but the lock of an X display, which it holds
// itself before it starts this as its show.
#include <cstdio>
#include <optional>

#include "platform/display_backends.h"
#include "platform/kernel.h"
#include "platform/module.h"
#include "platform/show_guard/show_guard.h"
#include "platform/standard_descriptors.h"
#include "platform/startup.h"
#include "programs/lock_start.h"
#include "shell/run_mode.h"

int main(int argc, char** argv) {
    if (!platform::SecureStandardDescriptors()) return 1;
    platform::guard::NameAfterCommand(argv[0]);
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
