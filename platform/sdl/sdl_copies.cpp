#include "platform/sdl/x11/guardian_link.h"
#include "platform/sdl/sdl_backend_state.h"

namespace platform::sdl {

bool SdlBackend::joinRunningCopies() {
    const bool others = copies_.join();
    // The guardian looked when the saver was started and runs this show only
    // when no other copy ran then; a copy started since (a configure dialog)
    // must not end a restarted show, and with it the lock.
    return others && !RunsUnderGuardian();
}

void SdlBackend::leaveRunningCopies() { copies_.leave(); }

}  // namespace platform::sdl
