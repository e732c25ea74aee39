// quorin-hack: the show inside a window that XScreenSaver (or any program)
// hands over, instead of a screen of its own.
//   quorin-hack [-root | -window-id ID]
// With -root, the window in $XSCREENSAVER_WINDOW is taken when it is set, as
// XScreenSaver's display modes do; else the root window. With neither, that
// window too, or else a window of its own.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/x11/foreign_window.h"
#include "platform/standard_descriptors.h"
#include "platform/startup.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kOwnWidth = 640, kOwnHeight = 480;

int Usage() {
    std::fprintf(stderr,
                 "usage: quorin-hack [-root | -window-id ID]\n"
                 "  (without either, the window in XSCREENSAVER_WINDOW or one of its own)\n");
    return kUsageError;
}

// An X window id in decimal or 0x-hex, as XScreenSaver and xwininfo write them.
bool ParseWindowId(const char* text, unsigned long& id) {
    if (!text || !*text) return false;
    char* end = nullptr;
    id = std::strtoul(text, &end, 0);
    return *end == 0 && id != 0;
}

bool IsOption(const char* arg, const char* name) {
    if (arg[0] == '-' && arg[1] == '-') ++arg;  // -root and --root alike
    return std::strcmp(arg, name) == 0;
}

void CloseTheShow() {
    for (HWND window : platform::TopLevelWindowsInZOrder()) PostMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::SecureStandardDescriptors()) return 1;
    bool root = false;
    unsigned long window = 0;
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "-root")) {
            root = true;
        } else if (IsOption(argv[i], "-window-id") && i + 1 < argc) {
            if (!ParseWindowId(argv[++i], window)) return Usage();
        } else {
            return Usage();
        }
    }
    if (window == 0) {
        const char* given = std::getenv("XSCREENSAVER_WINDOW");
        if (given && *given && !ParseWindowId(given, window)) {
            std::fprintf(stderr, "quorin-hack: XSCREENSAVER_WINDOW holds no window id\n");
            return kUsageError;
        }
    }

    std::unique_ptr<platform::x11::ForeignWindowBackend> made =
        window || root ? platform::x11::CreateForeignWindowBackend(window)
                       : platform::x11::CreateOwnWindowBackend(kOwnWidth, kOwnHeight);
    if (!made) return 1;
    platform::x11::ForeignWindowBackend& backend = *made;
    // A new size or the end of the window ends this run of the show; a new
    // size then starts the next one, laid out for it.
    backend.onChange = CloseTheShow;
    platform::InstallBackend(std::move(made));

    // Each run of the show is a run of the program, torn down as it is; the
    // next one starts as if anew.
    const HINSTANCE instance = platform::LoadModuleImage(platform::ProgramModule);
    do {
        platform::RunProgram(instance, "/s", SaverMain);
    } while (!backend.windowGone() && backend.sizeChanged());
    // A window that could not be drawn into at all is a failure, not a show that ended.
    return backend.everCovered() ? 0 : 1;
}
