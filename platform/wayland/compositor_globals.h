// What the Wayland compositor named by $WAYLAND_DISPLAY offers, asked once
// before anything of ours is shown there.
#pragma once

#include <set>
#include <string>

struct wl_display;

namespace platform::wayland {

// A round trip that gives up after `timeoutMs`: a compositor that takes the
// connection and never answers must not hold a start up. True when it answered.
bool RoundTripWithin(wl_display* display, int timeoutMs);

struct CompositorGlobals {
    bool reachable = false;            // WAYLAND_DISPLAY is set and its compositor answered
    std::set<std::string> interfaces;  // the names of the globals it offers
    bool offers(const char* interface) const { return interfaces.count(interface) != 0; }
};

// Only $WAYLAND_DISPLAY counts: libwayland's fallback to "wayland-0" would
// take an X session's stray socket for the display we show on.
CompositorGlobals AskTheCompositor();

}  // namespace platform::wayland
