// Our help files: plain cp1252 text. "#title <text>" names the file (the
// help window's caption). A line "#topic <number> <title>" starts a topic;
// "#keywords a; b" right after it gives the words "Suchen" finds it by. The
// lines up to the next "#topic" are its text, blank lines separating
// paragraphs; "{text|number}" in a paragraph is a jump to the topic with
// that number. Other lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HelpTopic {
    uint32_t context = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::string text;  // paragraphs joined by blank lines, jumps still marked
};

struct HelpFile {
    std::string title;
    std::vector<HelpTopic> topics;  // in file order; the first is the contents
    const HelpTopic* find(uint32_t context) const;
};

HelpFile ParseHelpFile(const std::string& fileText);

// A piece of a paragraph: plain text, or the text of a jump and its target.
struct HelpRun {
    std::string text;
    uint32_t jump = 0;  // 0: plain text
    bool operator==(const HelpRun& other) const { return text == other.text && jump == other.jump; }
};
// The paragraphs of a topic's text, each as its runs. A '{' without a
// well-formed "|number}" after it stays plain text.
std::vector<std::vector<HelpRun>> HelpParagraphs(const std::string& text);

// The topic with the context number, or nothing when the text has none.
std::optional<HelpTopic> FindHelpTopic(const std::string& fileText, uint32_t context);
// The first topic of the file (the contents), or nothing for a file without topics.
std::optional<HelpTopic> FirstHelpTopic(const std::string& fileText);
// Where the named help file lies: beside the program, in $QUORIN_HELP_DIR, in
// the source tree's resources/help, then in the Windows directory. Empty when
// it is nowhere.
std::string LocateHelpFile(const std::string& name);

}  // namespace platform
