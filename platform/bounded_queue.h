// Input read but not yet taken, at most a fixed number of events. More wait
// only under a flood no hand can make; the oldest then go, so that memory
// stays bounded and what came last (a password after the flood) is kept.
// Header only: the X11 lock, which links no core, uses it too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>

namespace platform {

template <typename Event>
class BoundedQueue {
public:
    static constexpr size_t kMostWaiting = 1 << 13;

    // `floodLine`, when given, goes to stderr once, at the first event left out.
    explicit BoundedQueue(const char* floodLine = nullptr) : floodLine_(floodLine) {}

    void push(const Event& event) {
        if (events_.size() == kMostWaiting) {
            events_.pop_front();
            if (dropped_++ == 0 && floodLine_) std::fputs(floodLine_, stderr);
        }
        events_.push_back(event);
    }
    bool pop(Event& out) {
        if (events_.empty()) return false;
        out = events_.front();
        events_.pop_front();
        return true;
    }
    const Event& front() const { return events_.front(); }
    void pop() { events_.pop_front(); }
    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    void clear() { events_.clear(); }

private:
    std::deque<Event> events_;
    const char* floodLine_;
    unsigned long dropped_ = 0;
};

}  // namespace platform
