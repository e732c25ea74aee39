// The help window's two small dialogs that pick a topic from a list:
// "Bisher" (the topics seen, the latest first) and "Suchen" (the topics
// whose title or keywords hold the word typed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct HelpChoice {
    std::string label;
    uint32_t context = 0;
    std::vector<std::string> words;  // what a search finds the choice by, besides the label
};

// The choices that `typed` finds: those whose label or a word holds it,
// letter case aside; all of them for an empty text.
std::vector<HelpChoice> MatchHelpChoices(const std::vector<HelpChoice>& choices,
                                         const std::string& typed);

// Runs the dialog modally over `owner`; the context of the topic chosen, 0
// after "Abbrechen". With `search` it has a field whose text filters the list.
uint32_t ChooseHelpTopic(HWND owner, const std::string& caption,
                         const std::vector<HelpChoice>& choices, bool search);

}  // namespace platform
