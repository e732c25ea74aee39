// What the guardian and the show it started say to each other over their
// socket pair (one message a packet). The guardian holds keyboard and pointer
// for the whole lock and hands the show each input event; the show says at
// least every kHeartbeatMs that it still answers.
#pragma once

#include <cstdint>

#include "platform/show_guard/show_link.h"

namespace platform::x11 {

using guard::kHeartbeat;
using guard::kHeartbeatMs;
using guard::kSilenceMs;
using guard::kStartSilenceMs;

// The environment entry that names the show's end of the socket.
inline constexpr const char* kGuardianLinkVariable = "QUORIN_GUARDIAN_LINK";

// Guardian to show: one X input event as the guardian's grab received it,
// with what the show needs to read it as its own (keycode and state for
// Xlib's translation, the pointer on the root).
struct ForwardedInput {
    enum Kind : uint8_t { KeyDown = 1, KeyUp, ButtonDown, ButtonUp, Motion };
    uint8_t kind = 0;
    uint8_t detail = 0;  // the keycode, or the button
    uint16_t state = 0;  // X's modifier, button and group bits before the event
    uint32_t time = 0;   // the server's time of the event
    int16_t rootX = 0;
    int16_t rootY = 0;
};

}  // namespace platform::x11
