#include "platform/help/help_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/kernel/module_internal.h"

namespace platform {

namespace {

std::vector<HelpTopic> ParseTopics(const std::string& fileText) {
    std::vector<HelpTopic> topics;
    std::istringstream in(fileText);
    std::string line;
    std::string paragraph;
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
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#topic", 0) == 0) {
            endParagraph();
            HelpTopic topic;
            const char* p = line.c_str() + 6;
            char* end = nullptr;
            unsigned long number = strtoul(p, &end, 10);
            if (end == p) continue;  // a topic line without a number is a comment
            topic.context = (uint32_t)number;
            while (*end == ' ' || *end == '\t') ++end;
            topic.title = end;
            topics.push_back(topic);
            continue;
        }
        if (!line.empty() && line[0] == '#') continue;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            endParagraph();
            continue;
        }
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += line.substr(first);
    }
    endParagraph();
    return topics;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExecutableFolder() {
    char buffer[4096];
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
    if (here.size() < tail.size() || here.compare(here.size() - tail.size(), tail.size(), tail) != 0)
        return "";
    return here.substr(0, here.size() - tail.size()) + "resources/help";
}

}  // namespace

std::optional<HelpTopic> FindHelpTopic(const std::string& fileText, uint32_t context) {
    for (HelpTopic& topic : ParseTopics(fileText))
        if (topic.context == context) return topic;
    return std::nullopt;
}

std::optional<HelpTopic> FirstHelpTopic(const std::string& fileText) {
    std::vector<HelpTopic> topics = ParseTopics(fileText);
    if (topics.empty()) return std::nullopt;
    return topics.front();
}

std::string LocateHelpFile(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsFile(name) ? name : "";
    std::vector<std::string> folders;
    folders.push_back(ExecutableFolder());
    // Installed: bin/quorin finds share/quorin/graph.hlp beside bin.
    if (!folders.back().empty()) folders.push_back(folders.back() + "/../share/quorin");
    if (const char* dir = getenv("QUORIN_HELP_DIR")) folders.push_back(dir);
    folders.push_back(SourceHelpFolder());
    folders.push_back(WindowsDirectory());
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string path = folder + "/" + name;
        if (IsFile(path)) return path;
    }
    return "";
}

}  // namespace platform
