// Our help files: plain cp1252 text. A line "#topic <number> <title>" starts
// a topic; the lines up to the next "#topic" are its text, blank lines
// separating paragraphs. Other lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct HelpTopic {
    uint32_t context = 0;
    std::string title;
    std::string text;  // paragraphs joined by blank lines
};

// The topic with the context number, or nothing when the text has none.
std::optional<HelpTopic> FindHelpTopic(const std::string& fileText, uint32_t context);
// The first topic of the file (the contents), or nothing for a file without topics.
std::optional<HelpTopic> FirstHelpTopic(const std::string& fileText);
// Where the named help file lies: beside the program, in $QUORIN_HELP_DIR, in
// the source tree's resources/help, then in the Windows directory. Empty when
// it is nowhere.
std::string LocateHelpFile(const std::string& name);

}  // namespace platform
