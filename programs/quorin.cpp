// `quorin`, the command users run. The lock of an X display must be up at
// once, so this program is small (Xlib, the saver's settings, no sound, no
// fonts, no Wayland): with protection on it is the lock's guardian itself,
// and starts the show program as its show. Every other start (configure
// mode, a show without protection, a Wayland compositor, a show started by
// a guard) is the show program's from the first instruction: this program
// execs it with the same arguments.
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/module.h"
#include "platform/standard_descriptors.h"
#include "platform/startup.h"
#include "platform/x11_lock/guardian.h"
#include "platform/x11_lock/guardian_channel.h"
#include "programs/lock_start.h"

namespace {

// The show program: beside this one in the build folder, in its libexec
// folder where it is installed.
std::string ShowProgram() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return QUORIN_SHOW_FROM_BINDIR;
    std::string folder(self, static_cast<size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    const std::string beside = folder + "quorin-show";
    if (access(beside.c_str(), X_OK) == 0) return beside;
    return folder + QUORIN_SHOW_FROM_BINDIR;
}

[[noreturn]] void BecomeTheShowProgram(const std::string& show, char** argv) {
    execv(show.c_str(), argv);
    std::fprintf(stderr, "quorin: cannot start %s: %s\n", show.c_str(), std::strerror(errno));
    std::exit(1);
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The starts this program guards itself: saver mode with protection on, on
// an X display with no Wayland compositor named beside it (where one is, the
// show program asks it first, as it does for every start), and not a show
// that a guard started.
bool LocksAnXDisplay(int argc, char** argv) {
    if (!Set("DISPLAY") || Set("WAYLAND_DISPLAY") ||
        std::getenv(platform::x11::kGuardianLinkVariable))
        return false;
    return LocksTheScreen(platform::LoadModuleImage(platform::ProgramModule),
                          platform::CommandLineText(argc, argv));
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::SecureStandardDescriptors()) return 1;
    const std::string show = ShowProgram();
    if (!LocksAnXDisplay(argc, argv)) BecomeTheShowProgram(show, argv);
    if (!KeepSecretsOutOfCoreDumps()) return 1;
    // Held open for the whole lock: every show is this file, also when an
    // upgrade has replaced the one of that name meanwhile.
    const int pinned = open(show.c_str(), O_RDONLY | O_CLOEXEC);
    if (pinned < 0) {
        std::fprintf(stderr, "quorin: cannot start %s: %s\n", show.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string pinnedPath = "/proc/self/fd/" + std::to_string(pinned);
    if (std::optional<int> code = platform::x11::RunGuardian(argv, pinnedPath.c_str()))
        return *code;
    // No guardian without the display, nor on XWayland: the show program
    // finds out the same and says so.
    close(pinned);
    BecomeTheShowProgram(show, argv);
}
