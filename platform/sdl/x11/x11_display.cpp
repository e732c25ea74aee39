/*
 * Creates the SDL backend for X11, and decides whether this process runs as the guardian instead
 * of the show.
 */
#include "platform/sdl/x11/x11_display.h"

#include "platform/sdl/sdl_backend.h"
#include "platform/x11_lock/guardian.h"
#include "platform/sdl/x11/guardian_link.h"
#include "platform/sdl/x11/x11_window_system.h"

namespace platform {

std::unique_ptr<Backend> CreateX11Backend() {
    return CreateSdlBackend(std::make_unique<sdl::X11WindowSystem>());
}

std::optional<int> GuardTheX11Lock(char** argv, const std::function<bool()>& locksTheScreen) {
    // Adoption comes first: a show that already has a guardian must not become another.
    if (sdl::AdoptGuardianLink() || !locksTheScreen()) return std::nullopt;
    return sdl::RunGuardian(argv);
}

}  // namespace platform
