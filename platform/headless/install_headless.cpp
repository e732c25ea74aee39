#include <memory>

#include "platform/headless/headless.h"
#include "platform/testing.h"

namespace platform::headless {

HeadlessBackend& InstallHeadless(int screenWidth, int screenHeight, uint32_t clockStart) {
    auto backend = std::make_unique<HeadlessBackend>(screenWidth, screenHeight, clockStart);
    HeadlessBackend& installed = *backend;
    // Installed before the reset, so that the parts of the core that ask the
    // backend while resetting (screen size, sound) find the new one.
    InstallBackend(std::move(backend));
    ResetForTests();
    // What the reset itself did (stopping sound, releasing grabs) is no part of any test.
    installed.played.clear();
    installed.stops = 0;
    installed.presents = 0;
    return installed;
}

}  // namespace platform::headless
