#include "platform/wayland/compositor_globals.h"

#include <wayland-client.h>

#include <cstdlib>

namespace platform::wayland {

namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    static_cast<CompositorGlobals*>(data)->interfaces.insert(interface);
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener GlobalsListener = {OnGlobal, OnGlobalRemoved};

}  // namespace

CompositorGlobals AskTheCompositor() {
    CompositorGlobals globals;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return globals;
    wl_display* display = wl_display_connect(name);
    if (!display) return globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &GlobalsListener, &globals);
    globals.reachable = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals;
}

}  // namespace platform::wayland
