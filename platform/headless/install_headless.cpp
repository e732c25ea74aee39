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
    return installed;
}

}  // namespace platform::headless
