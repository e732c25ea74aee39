// Input read from the compositor, not yet taken by the core.
#pragma once

#include "platform/backend.h"
#include "platform/bounded_queue.h"

namespace platform::wayland {

class InputQueue : public BoundedQueue<BackendEvent> {
public:
    InputQueue() : BoundedQueue("quorin: a flood of input; the oldest waiting is left out\n") {}
};

}  // namespace platform::wayland
