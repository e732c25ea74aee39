/*
 * Reads help text into topics, splits a topic's text into plain and jump runs, and finds the help
 * file on disk. ParseHelpFile works line by line and gathers the lines of a paragraph until a
 * blank line, a topic line or the end of the text closes it. It leaves jump marks in the text, and
 * HelpParagraphs resolves them later. The lookup functions parse the whole text on each call and
 * keep nothing between calls.
 */
#include "platform/help/help_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/kernel/module_internal.h"

namespace platform {

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Empty pieces are dropped, so "a; b;;" gives just "a" and "b".
std::vector<std::string> KeywordList(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ';')) {
        word = Trimmed(word);
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// "#name rest": true when the line starts with the directive, `rest` trimmed.
bool Directive(const std::string& line, const char* name, std::string* rest) {
    size_t n = strlen(name);
    if (line.compare(0, n, name) != 0) return false;
    // The name must end at a blank or at the end of the line, so "#topics" is not taken for
    // "#topic".
    if (line.size() > n && line[n] != ' ' && line[n] != '\t') return false;
    *rest = Trimmed(line.substr(n));
    return true;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExecutableFolder() {
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, (size_t)n);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The source tree this file was compiled from.
std::string SourceHelpFolder() {
    std::string here = __FILE__;
    const std::string tail = "platform/help/help_file.cpp";
    // Cuts the known tail off the compiled path: "/src/platform/help/help_file.cpp" gives
    // "/src/resources/help". A path with another ending gives an empty string, which
    // LocateHelpFile skips.
    if (here.size() < tail.size() ||
        here.compare(here.size() - tail.size(), tail.size(), tail) != 0)
        return "";
    return here.substr(0, here.size() - tail.size()) + "resources/help";
}

}  // namespace

// When two topics share a number, the first wins. The pointer leads into topics and is good only
// while that vector lives unchanged.
const HelpTopic* HelpFile::find(uint32_t context) const {
    for (const HelpTopic& topic : topics)
        if (topic.context == context) return &topic;
    return nullptr;
}

HelpFile ParseHelpFile(const std::string& fileText) {
    HelpFile file;
    std::vector<HelpTopic>& topics = file.topics;
    std::istringstream in(fileText);
    std::string line;
    std::string paragraph;
    // Appends the gathered paragraph to the latest topic, with a blank line between paragraphs.
    // Text before the first topic has no place to go and is dropped.
    auto endParagraph = [&] {
        if (topics.empty() || paragraph.empty()) {
            paragraph.clear();
            return;
        }
        std::string& text = topics.back().text;
        if (!text.empty()) text += "\n\n";
        text += paragraph;
        paragraph.clear();
    };
    std::string rest;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF ending, and Trimmed does not remove it; an
        // empty line would then not count as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Directive(line, "#topic", &rest)) {
            // Has to come before the new topic is added, or the last paragraph would land in the
            // wrong topic.
            endParagraph();
            char* end = nullptr;
            unsigned long number = strtoul(rest.c_str(), &end, 10);
            // The lines after it still belong to the topic before.
            if (end == rest.c_str()) continue;  // a topic line without a number is a comment
            HelpTopic topic;
            topic.context = (uint32_t)number;
            topic.title = Trimmed(end);
            topics.push_back(topic);
            continue;
        }
        if (Directive(line, "#title", &rest)) {
            // The first title with text wins; later ones are ignored.
            if (file.title.empty()) file.title = rest;
            continue;
        }
        if (Directive(line, "#keywords", &rest)) {
            if (!topics.empty()) {
                // Several keyword lines for one topic add up.
                std::vector<std::string> words = KeywordList(rest);
                topics.back().keywords.insert(topics.back().keywords.end(), words.begin(),
                                              words.end());
            }
            continue;
        }
        // Only a '#' in the first column marks a comment, and a comment does not end the paragraph
        // around it.
        if (!line.empty() && line[0] == '#') continue;
        std::string content = Trimmed(line);
        if (content.empty()) {
            endParagraph();
            continue;
        }
        // Line breaks within a paragraph become single spaces, leaving the wrapping to the
        // display.
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += content;
    }
    // The last paragraph may have no blank line after it.
    endParagraph();
    return file;
}

// Splits at the blank lines that ParseHelpFile put in. "See {Graph|12}." becomes three runs: "See
// ", "Graph" with jump 12, and "."; a paragraph without runs is left out.
std::vector<std::vector<HelpRun>> HelpParagraphs(const std::string& text) {
    std::vector<std::vector<HelpRun>> paragraphs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\n\n", start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        std::vector<HelpRun> runs;
        std::string plain;
        for (size_t i = 0; i < paragraph.size(); ++i) {
            if (paragraph[i] == '{') {
                size_t bar = paragraph.find('|', i);
                size_t close = paragraph.find('}', i);
                size_t open = paragraph.find('{', i + 1);
                // A jump needs a label of at least one character, a bar before the closing brace
                // and no further '{' in between. In "{a {b|3}" the first brace therefore stays
                // text and the second starts the jump.
                if (bar != std::string::npos && close != std::string::npos && bar < close &&
                    bar > i + 1 && (open == std::string::npos || open > close)) {
                    std::string number = paragraph.substr(bar + 1, close - bar - 1);
                    char* numberEnd = nullptr;
                    unsigned long target = strtoul(number.c_str(), &numberEnd, 10);
                    // The number must reach up to the brace, and 0 is refused because it marks
                    // plain text in HelpRun.
                    if (!number.empty() && *numberEnd == 0 && target != 0) {
                        if (!plain.empty()) runs.push_back(HelpRun{plain, 0});
                        plain.clear();
                        runs.push_back(
                            HelpRun{paragraph.substr(i + 1, bar - i - 1), (uint32_t)target});
                        // The loop's own increment then steps past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
            plain += paragraph[i];
        }
        if (!plain.empty()) runs.push_back(HelpRun{plain, 0});
        if (!runs.empty()) paragraphs.push_back(runs);
        if (end == text.size()) break;
        start = end + 2;
    }
    return paragraphs;
}

std::optional<HelpTopic> FindHelpTopic(const std::string& fileText, uint32_t context) {
    HelpFile file = ParseHelpFile(fileText);
    // Returns a copy, since the parsed file ends with this call.
    if (const HelpTopic* topic = file.find(context)) return *topic;
    return std::nullopt;
}

std::optional<HelpTopic> FirstHelpTopic(const std::string& fileText) {
    HelpFile file = ParseHelpFile(fileText);
    if (file.topics.empty()) return std::nullopt;
    return file.topics.front();
}

std::string LocateHelpFile(const std::string& name) {
    if (name.empty()) return "";
    // A name with a slash is taken as a path and not searched for in the folders.
    if (name.find('/') != std::string::npos) return IsFile(name) ? name : "";
    std::vector<std::string> folders;
    folders.push_back(ExecutableFolder());
    // Installed: bin/quorin finds share/quorin/graph.hlp beside bin.
    if (!folders.back().empty()) folders.push_back(folders.back() + "/../share/quorin");
    if (const char* dir = getenv("QUORIN_HELP_DIR")) folders.push_back(dir);
    folders.push_back(SourceHelpFolder());
    folders.push_back(WindowsDirectory());
    for (const std::string& folder : folders) {
        // An empty folder would otherwise turn into a search in the root directory.
        if (folder.empty()) continue;
        std::string path = folder + "/" + name;
        if (IsFile(path)) return path;
    }
    return "";
}

}  // namespace platform
