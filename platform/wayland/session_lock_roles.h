// The protected show's surfaces: the session is locked through the
// compositor's ext-session-lock-v1, and every output's surface is one of the
// lock's surfaces. The lock is asked for when the roles are made; the
// compositor's `locked` event is told to the guard (wayland_guardian.h),
// which only then counts the session as locked. A lock the compositor turns
// down, or ends, ends the show with a line on stderr and exit code 1: no
// show of ours stands on an unlocked session as if it locked it.
#pragma once

#include "platform/wayland/output_surface_role.h"

namespace platform::wayland {

// Null when the compositor has no ext_session_lock_manager_v1.
OutputSurfaceRoleFactoryMaker SessionLockRoles();

// Lets the lock go (unlock_and_destroy), once the show ended with the
// password given; a crash never comes here, so the compositor keeps the
// session locked for the next show. Nothing when no lock was taken.
void EndTheSessionLock();

}  // namespace platform::wayland
