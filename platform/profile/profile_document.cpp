/*
 * Splits a profile text into lines, sorts each into section header, entry or other, and answers
 * lookups and edits on that list. Lookups and edits first ask owners which header each line falls
 * under, then compare names, so sections that repeat a name act as one. Edits change, insert or
 * drop whole lines, and bytes joins texts and line ends again, which gives the input back
 * unchanged if nothing was edited.
 */
#include "platform/profile/profile_document.h"

#include "platform/text/ansi_case.h"

namespace platform {

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The result is a view into the caller's text and is good only as long as that text is.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    if (a.size() != b.size()) return false;
    // The casts keep bytes above 0x7F from turning negative where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (AnsiUpperChar(static_cast<uint8_t>(a[i])) != AnsiUpperChar(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

ProfileDocument::ProfileDocument(std::string_view bytes) {
    size_t at = 0;
    // "a\r\nb" becomes "a" with end "\r\n" and "b" with an empty end. A text that ends in a
    // newline gets no extra empty line after it, and a CR that does not precede the newline stays
    // in the line's text.
    while (at < bytes.size()) {
        size_t newline = bytes.find('\n', at);
        std::string_view body = bytes.substr(at, newline == npos ? npos : newline - at);
        std::string end = newline == npos ? "" : "\n";
        if (!end.empty() && !body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
            end = "\r\n";
        }
        lines_.push_back(parse(std::string(body), end));
        at = newline == npos ? bytes.size() : newline + 1;
    }
}

// Lines that are blank, start with ';' or hold no '=' stay Other: lookups pass over them, but
// their bytes are kept.
ProfileDocument::Line ProfileDocument::parse(std::string text, std::string end) {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    std::string_view body = TrimBlanks(line.text);
    if (body.empty() || body.front() == ';') return line;
    // Tested before the '=' so that "[a=b]" is a header and not an entry.
    if (body.front() == '[') {
        // A header without its closing bracket still opens a section, named by the rest of the
        // line.
        body.remove_prefix(1);
        size_t close = body.find(']');
        line.kind = Kind::Section;
        line.name = std::string(TrimBlanks(body.substr(0, close)));
        return line;
    }
    size_t equals = line.text.find('=');
    if (equals == npos) return line;
    line.kind = Kind::Entry;
    line.name = std::string(TrimBlanks(std::string_view(line.text).substr(0, equals)));
    // An offset into the untrimmed text, so it survives moves of the line: "  Key = 5" gives the
    // name "Key" and valueAt 7.
    line.valueAt = equals + 1;
    return line;
}

// A header counts as its own owner, which is how removeSection drops it along with its lines. The
// indices hold only until lines_ changes.
std::vector<size_t> ProfileDocument::owners() const {
    std::vector<size_t> result(lines_.size(), npos);
    size_t current = npos;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) current = i;
        result[i] = current;
    }
    return result;
}

bool ProfileDocument::find(std::string_view section, std::string_view key,
                           std::string& value) const {
    std::vector<size_t> owner = owners();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Entry || owner[i] == npos) continue;
        // Compares the header's name, not its index, so an entry under a second header of the same
        // name is found as well.
        if (!ProfileNamesEqual(lines_[owner[i]].name, section) ||
            !ProfileNamesEqual(line.name, key))
            continue;
        std::string_view raw = std::string_view(line.text).substr(line.valueAt);
        // A NUL byte ends the value as it would end a C text.
        raw = raw.substr(0, raw.find('\0'));
        value = std::string(TrimBlanks(raw));
        return true;
    }
    return false;
}

std::vector<std::string> ProfileDocument::keys(std::string_view section) const {
    std::vector<size_t> owner = owners();
    std::vector<std::string> result;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Entry || owner[i] == npos ||
            !ProfileNamesEqual(lines_[owner[i]].name, section))
            continue;
        bool seen = false;
        // The first spelling wins: with "Key" and later "KEY", the list holds "Key".
        for (const std::string& k : result) seen = seen || ProfileNamesEqual(k, line.name);
        if (!seen) result.push_back(line.name);
    }
    return result;
}

std::string ProfileDocument::preferredEnd(size_t at) const {
    for (size_t i = at < lines_.size() ? at + 1 : lines_.size(); i-- > 0;)
        if (!lines_[i].end.empty()) return lines_[i].end;
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\n";
}

// One pass gathers the entry to replace, its duplicates and the place for a new entry; lines_ is
// changed after that, while the indices still hold.
void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    std::vector<size_t> owner = owners();
    size_t firstHeader = npos;
    size_t lastLineOfFirstSection = npos;  // where a new entry goes: after the section's last entry
    size_t replaced = npos;
    std::vector<size_t> duplicates;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section && firstHeader == npos &&
            ProfileNamesEqual(line.name, section)) {
            firstHeader = i;
            lastLineOfFirstSection = i;
        }
        if (owner[i] == npos || !ProfileNamesEqual(lines_[owner[i]].name, section)) continue;
        // Moves on entries alone, so blank lines and comments that trail the section stay below a
        // new entry.
        if (owner[i] == firstHeader && line.kind == Kind::Entry) lastLineOfFirstSection = i;
        if (line.kind == Kind::Entry && ProfileNamesEqual(line.name, key)) {
            if (replaced == npos)
                replaced = i;
            else
                duplicates.push_back(i);
        }
    }

    if (replaced != npos) {
        Line& line = lines_[replaced];
        // Blanks after the '=' are kept: "Key = 5" set to 7 becomes "Key = 7". The text up to
        // valueAt does not change, so name and valueAt stay right. Erasing the duplicates from the
        // last one back keeps the remaining indices valid.
        size_t keep = line.valueAt;
        while (keep < line.text.size() && (line.text[keep] == ' ' || line.text[keep] == '\t'))
            ++keep;
        line.text = line.text.substr(0, keep) + std::string(value);
        // Later duplicates would only be shadowed; keeping them would let a later delete uncover an
        // old value.
        for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it)
            lines_.erase(lines_.begin() + static_cast<long>(*it));
        return;
    }

    std::string end = preferredEnd(firstHeader == npos ? lines_.size() : lastLineOfFirstSection);
    std::string entryText = std::string(TrimBlanks(key)) + "=" + std::string(value);
    if (firstHeader == npos) {
        // Without a line end on the old last line, the text added next would run on into it.
        if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
        if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty())
            lines_.push_back(parse("", end));
        lines_.push_back(parse(std::string("[").append(TrimBlanks(section)).append("]"), end));
        lines_.push_back(parse(entryText, end));
        return;
    }
    // The new line takes over the line end of the line it follows, so a file
    // that ends without one keeps ending without one.
    Line& before = lines_[lastLineOfFirstSection];
    // Copied before the line above is given an end: adding y=2 to "[a]\nx=1" yields
    // "[a]\nx=1\ny=2". The insert may move the lines, so `before` must not be used after it.
    std::string newEnd = before.end;
    if (before.end.empty()) before.end = end;
    lines_.insert(lines_.begin() + static_cast<long>(lastLineOfFirstSection) + 1,
                  parse(entryText, newEnd));
}

// Drops each match, not just the first, since find would otherwise return the next one. The header
// stays even if its section is left empty.
void ProfileDocument::removeKey(std::string_view section, std::string_view key) {
    std::vector<size_t> owner = owners();
    std::vector<Line> kept;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        bool drop = line.kind == Kind::Entry && owner[i] != npos &&
                    ProfileNamesEqual(lines_[owner[i]].name, section) &&
                    ProfileNamesEqual(line.name, key);
        if (!drop) kept.push_back(line);
    }
    lines_ = std::move(kept);
}

// Comments and blank lines up to the next header go too, as they have the same owner; lines before
// the first header have none and stay.
void ProfileDocument::removeSection(std::string_view section) {
    std::vector<size_t> owner = owners();
    std::vector<Line> kept;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (owner[i] == npos || !ProfileNamesEqual(lines_[owner[i]].name, section))
            kept.push_back(lines_[i]);
    lines_ = std::move(kept);
}

std::string ProfileDocument::bytes() const {
    std::string out;
    for (const Line& line : lines_) out += line.text + line.end;
    return out;
}

}  // namespace platform
