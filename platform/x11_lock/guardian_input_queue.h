// The input that the guardian has for the show and could not hand over yet
// (the show is busy, or stopped): the newest events, at most a fixed number.
#pragma once

#include "platform/bounded_queue.h"
#include "platform/x11_lock/guardian_channel.h"

namespace platform::x11 {

using GuardianInputQueue = BoundedQueue<ForwardedInput>;

}  // namespace platform::x11
