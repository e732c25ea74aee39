// Input read from the compositor, not yet taken by the core. More waits only
// under a flood no hand can make; the oldest then go, so that memory stays
// bounded and what came last (a password after the flood) is kept.
#pragma once

#include <cstdio>
#include <deque>

#include "platform/backend.h"

namespace platform::wayland {

class InputQueue {
public:
    static constexpr size_t kMostWaiting = 1 << 13;

    void push(const BackendEvent& event) {
        if (events_.size() == kMostWaiting) {
            events_.pop_front();
            if (dropped_++ == 0)
                std::fprintf(stderr, "quorin: a flood of input; the oldest waiting is left out\n");
        }
        events_.push_back(event);
    }
    bool pop(BackendEvent& out) {
        if (events_.empty()) return false;
        out = events_.front();
        events_.pop_front();
        return true;
    }
    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }

private:
    std::deque<BackendEvent> events_;
    unsigned long dropped_ = 0;
};

}  // namespace platform::wayland
