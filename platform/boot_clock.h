// The millisecond clock of the real backends: the time since the system
// started, as GetTickCount counted it on Windows, wrapping at 2^32.
#pragma once

#include <cstdint>

namespace platform {

// CLOCK_BOOTTIME, which goes on counting while the machine sleeps, as the
// uptime the system reports does; CLOCK_MONOTONIC would stop and fall behind it.
uint32_t MillisecondsSinceBoot();

}  // namespace platform
