/*
 * Locks the session through ext-session-lock and gives each output a lock surface. The lock is
 * requested as soon as the maker runs, before any surface exists; the compositor answers with
 * locked or finished, and the surfaces are made from that same lock. TheLock carries the state
 * between the maker, the lock's listener and EndTheSessionLock, which must be called to release
 * the session.
 */
#include "platform/wayland/session_lock_roles.h"

#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>

#include "ext-session-lock-v1-client-protocol.h"
#include "platform/show_guard/show_link.h"
#include "platform/wayland/wayland_guardian.h"

namespace platform::wayland {

namespace {

constexpr uint32_t kLockManagerVersion = 1;

// The one lock of the process, from the lock request to the unlock.
struct SessionLock {
    wl_display* display = nullptr;
    ext_session_lock_manager_v1* manager = nullptr;
    ext_session_lock_v1* lock = nullptr;
    // Set by the compositor's locked event. It decides which message OnFinished prints and how
    // EndTheSessionLock lets go.
    bool locked = false;
};
// Stays set after the unlock, so the maker grants one lock in the life of the process and returns
// an empty factory afterwards.
SessionLock* TheLock = nullptr;

// _exit runs no destructors and no exit handlers and flushes no stdio, hence the explicit flush.
[[noreturn]] void EndUnlocked(const char* why) {
    std::fprintf(stderr, "quorin: cannot lock the screen: %s\n", why);
    std::fflush(stderr);
    _exit(1);
}

void OnLocked(void* data, ext_session_lock_v1*) {
    static_cast<SessionLock*>(data)->locked = true;
    guard::Tell(kLockedMessage);
}

// The compositor sends finished either instead of locked, as a refusal, or after it, when it ends
// the lock itself. Both end the process with status 1.
void OnFinished(void* data, ext_session_lock_v1*) {
    if (static_cast<SessionLock*>(data)->locked)
        EndUnlocked("the Wayland compositor ended the session lock");
    EndUnlocked("the Wayland compositor refused the session lock (is another locker running?)");
}

constexpr ext_session_lock_v1_listener LockListener = {OnLocked, OnFinished};

class LockSurfaceRole final : public OutputSurfaceRole {
public:
    LockSurfaceRole(ext_session_lock_v1* lock, wl_surface* surface, wl_output* output,
                    OutputSurfaceRoleEvents& events)
        : events_(events) {
        // The compositor configures a lock surface unasked; a buffer may
        // come only after that.
        surface_ = ext_session_lock_v1_get_lock_surface(lock, surface, output);
        ext_session_lock_surface_v1_add_listener(surface_, &Listener, this);
    }
    // Destroys only the lock surface. OutputSurface drops its role before the wl_surface, the
    // order this relies on.
    ~LockSurfaceRole() override { ext_session_lock_surface_v1_destroy(surface_); }
    bool takesTheKeyboard() const override { return true; }

private:
    static void OnConfigure(void* data, ext_session_lock_surface_v1* surface, uint32_t serial,
                            uint32_t width, uint32_t height) {
        // The protocol wants the ack before the commit that answers it, and configured() leads
        // OutputSurface to flush its buffers.
        ext_session_lock_surface_v1_ack_configure(surface, serial);
        static_cast<LockSurfaceRole*>(data)->events_.configured(static_cast<int>(width),
                                                                static_cast<int>(height));
    }
    static constexpr ext_session_lock_surface_v1_listener Listener = {OnConfigure};

    OutputSurfaceRoleEvents& events_;
    ext_session_lock_surface_v1* surface_ = nullptr;
};

}  // namespace

OutputSurfaceRoleFactoryMaker SessionLockRoles() {
    return [](wl_display* display, const BindGlobal& bind) -> OutputSurfaceRoleFactory {
        auto* manager = static_cast<ext_session_lock_manager_v1*>(
            bind(&ext_session_lock_manager_v1_interface, kLockManagerVersion));
        if (!manager || TheLock) return {};
        TheLock = new SessionLock{display, manager, ext_session_lock_manager_v1_lock(manager)};
        ext_session_lock_v1_add_listener(TheLock->lock, &LockListener, TheLock);
        ext_session_lock_v1* lock = TheLock->lock;
        // Captures the bare lock without owning it: the factory must not be called once
        // EndTheSessionLock has destroyed the lock.
        return [lock](wl_surface* surface, wl_output* output,
                      OutputSurfaceRoleEvents& events) -> std::unique_ptr<OutputSurfaceRole> {
            return std::make_unique<LockSurfaceRole>(lock, surface, output, events);
        };
    };
}

void EndTheSessionLock() {
    if (!TheLock || !TheLock->lock) return;
    // A lock not granted yet is withdrawn instead: the compositor has not
    // locked the session, so there is nothing to unlock.
    if (TheLock->locked)
        ext_session_lock_v1_unlock_and_destroy(TheLock->lock);
    else
        ext_session_lock_v1_destroy(TheLock->lock);
    // Makes a second call return at the top instead of destroying the lock twice.
    TheLock->lock = nullptr;
    // Waits until the compositor has handled the request. Without it the process could exit with
    // the unlock still in its send buffer, and the session would stay locked.
    wl_display_roundtrip(TheLock->display);
}

}  // namespace platform::wayland
