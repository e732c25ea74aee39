/*
 * Opens a short-lived connection to the compositor, collects the interface names its registry
 * announces, and closes it again. The names are not returned by a call: the registry listener
 * inserts them while RoundTripWithin dispatches events, so the set is complete only when that
 * round trip succeeded.
 */
#include "platform/wayland/compositor_globals.h"

#include <poll.h>
#include <wayland-client.h>

#include <cstdlib>

namespace platform::wayland {

namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    static_cast<CompositorGlobals*>(data)->interfaces.insert(interface);
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener GlobalsListener = {OnGlobal, OnGlobalRemoved};

void OnDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }

const wl_callback_listener DoneListener = {OnDone};

}  // namespace

bool RoundTripWithin(wl_display* display, int timeoutMs) {
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &DoneListener, &done);
    while (!done) {
        // Fails while events are still queued, since a thread may read the socket only with its
        // queue empty; those are dispatched and the read is tried again.
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) break;
            continue;
        }
        wl_display_flush(display);
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) {
            // A prepared read has to be either carried out or cancelled, also when poll ran out or
            // failed.
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) break;
    }
    wl_callback_destroy(callback);
    return done;
}

CompositorGlobals AskTheCompositor() {
    CompositorGlobals globals;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return globals;
    wl_display* display = wl_display_connect(name);
    if (!display) return globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &GlobalsListener, &globals);
    // The registry was asked for before the sync, and requests are answered in order, so the
    // callback firing means the globals have been announced. On a timeout the set may hold only
    // some of them.
    globals.reachable = RoundTripWithin(display, 2000);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals;
}

}  // namespace platform::wayland
