// Prints what GetTickCount gives on a real backend, as "ticks=N":
//
//   tick_count display   on the display system's backend (X11)
//   tick_count foreign   on the backend that draws into a window handed over
//                        (quorin-hack's), here the root window
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/display_backends.h"
#include "platform/x11/foreign_window.h"
#include "platform/windows.h"

int main(int argc, char** argv) {
    const bool foreign = argc > 1 && std::strcmp(argv[1], "foreign") == 0;
    std::unique_ptr<platform::Backend> backend;
    if (foreign)
        backend = platform::x11::CreateForeignWindowBackend(0);
    else
        backend = platform::CreateDisplayBackend();
    if (!backend) {
        std::fprintf(stderr, "tick_count: no backend\n");
        return 2;
    }
    platform::InstallBackend(std::move(backend));
    std::printf("ticks=%lu\n", static_cast<unsigned long>(GetTickCount()));
    return 0;
}
