/*
 * Keeps the current topic, a trail for going back and a list of topics seen, both bounded; 0
 * stands for no topic.
 */
#include "platform/help/help_history.h"

#include <algorithm>

namespace platform {

namespace {
constexpr size_t MostRemembered = 40;  // as Windows help kept in "Bisher"
}

void HelpHistory::visit(uint32_t context, bool byBack) {
    if (!byBack && current_ && current_ != context) trail_.push_back(current_);
    if (trail_.size() > MostRemembered) trail_.erase(trail_.begin());
    current_ = context;
    // Removing the earlier entry first keeps each topic once, so the list grows by at most one.
    seen_.erase(std::remove(seen_.begin(), seen_.end(), context), seen_.end());
    seen_.insert(seen_.begin(), context);
    if (seen_.size() > MostRemembered) seen_.pop_back();
}

uint32_t HelpHistory::takeBack() {
    if (trail_.empty()) return 0;
    uint32_t context = trail_.back();
    trail_.pop_back();
    return context;
}

void HelpHistory::clear() {
    current_ = 0;
    trail_.clear();
    seen_.clear();
}

}  // namespace platform
