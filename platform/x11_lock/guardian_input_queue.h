// The input that the guardian has for the show and could not hand over yet
// (the show is busy, or stopped): the newest events, at most a fixed number.
// Under a flood no hand can type the oldest go, so that memory stays bounded
// and what was typed last (a password after the flood) is kept.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/x11_lock/guardian_channel.h"

namespace platform::sdl {

class GuardianInputQueue {
public:
    static constexpr size_t kMostWaiting = 1 << 13;

    void push(const ForwardedInput& event) {
        if (events_.size() == kMostWaiting) events_.pop_front();
        events_.push_back(event);
    }
    bool empty() const { return events_.empty(); }
    const ForwardedInput& front() const { return events_.front(); }
    void pop() { events_.pop_front(); }
    void clear() { events_.clear(); }

private:
    std::deque<ForwardedInput> events_;
};

}  // namespace platform::sdl
