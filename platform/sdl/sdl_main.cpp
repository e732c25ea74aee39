// The real program: the saver on the SDL backend.
#include <cstdio>

#include "platform/sdl/sdl_backend.h"
#include "platform/startup.h"

// Without a backend nothing can be shown, so the process ends with exit code 1 before SaverMain is
// reached.
int main(int argc, char** argv) {
    std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend();
    if (!backend) {
        std::fprintf(stderr, "quorin: cannot open the display (is DISPLAY set and an X server running?)\n");
        return 1;
    }
    // Ownership moves away here, ahead of RunProgram, so `backend` must not be used below.
    platform::InstallBackend(std::move(backend));
    return platform::RunProgram(platform::ProgramModule, platform::CommandLineText(argc, argv), SaverMain);
}
