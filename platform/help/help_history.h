// Where the help window has been: the trail "Zurück" walks back along and
// the list "Bisher" shows.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class HelpHistory {
public:
    // A topic is shown; the one shown before goes on the trail back unless
    // the way there was back.
    void visit(uint32_t context, bool byBack = false);
    bool canGoBack() const { return !trail_.empty(); }
    // The topic to go back to, taken off the trail; 0 when there is none.
    uint32_t takeBack();
    uint32_t current() const { return current_; }
    // Every topic shown, each once, the latest first.
    const std::vector<uint32_t>& seen() const { return seen_; }
    void clear();

private:
    uint32_t current_ = 0;
    std::vector<uint32_t> trail_;
    std::vector<uint32_t> seen_;
};

}  // namespace platform
