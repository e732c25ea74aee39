// The runtime start-up: the instance, whether another copy runs, the
// program's main routine and what is left afterwards (windows, classes).
#include "platform/startup.h"

#include <string>
#include <vector>

#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace platform {

std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

int RunProgram(const ModuleImage& module, const std::string& commandLine, MainRoutine main) {
    return RunProgram(LoadModuleImage(module), commandLine, main);
}

int RunProgram(HINSTANCE instance, const std::string& commandLine, MainRoutine main) {
    Backend& backend = CurrentBackend();
    // Windows hands the handle of the running copy; the same module's handle stands for it.
    HINSTANCE previous = backend.joinRunningCopies() ? (instance ? instance : 1) : 0;
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back(0);
    int result = main(instance, previous, text.data(), SW_SHOWNORMAL);
    for (HWND window : TopLevelWindowsInZOrder()) {
        if (IsWindow(window)) DestroyWindow(window);
    }
    // So that the same module can be run again in this process, as by a program started anew.
    UnregisterModuleClasses(instance);
    backend.leaveRunningCopies();
    return result;
}

}  // namespace platform
