// A profile file as lines, each kept byte for byte with its own line end,
// so that an edit changes only the lines it must.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileDocument {
public:
    explicit ProfileDocument(std::string_view bytes);

    // The value of the first matching entry; false when there is none.
    bool find(std::string_view section, std::string_view key, std::string& value) const;
    // The keys of a section in file order, each once.
    std::vector<std::string> keys(std::string_view section) const;

    // Replaces the first matching entry's value (and drops later duplicates)
    // or adds the entry, and its section at the end when it is missing.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

    std::string bytes() const;

private:
    enum class Kind { Section, Entry, Other };
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n" or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name;    // section name, or entry key, trimmed
        size_t valueAt = 0;  // entries: where the value starts in text
    };

    static Line parse(std::string text, std::string end);
    // Index of each line's section header, or npos for lines before the first.
    std::vector<size_t> owners() const;
    // The line end a new line after line `at` takes: that of the nearest line
    // above it that has one, else of the first such line, else LF.
    std::string preferredEnd(size_t at) const;

    std::vector<Line> lines_;
};

// Section and key names compare trimmed and without regard to case.
bool ProfileNamesEqual(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);

}  // namespace platform
