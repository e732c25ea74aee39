/*
 * Turns the text of a .def file into a ModuleDefinition, one line at a time. SplitLine breaks a
 * line into words, and the first word decides whether the line is an export entry or a statement.
 * Only the inExports flag carries over as parsing mode: EXPORTS sets it, and the next statement
 * clears it. Values are checked as they are read, and the first bad one ends the parse through
 * Fail with its line. NAME is the one statement that must appear.
 */
#include "tools/rc/module_definition.h"

#include <cctype>
#include <set>
#include <sstream>

#include "tools/rc/cp1252.h"
#include "tools/rc/file_bytes.h"
#include "tools/rc/token_stream.h"

namespace rc {

namespace {

// One line of a .def file split into words; quoted texts are one word each.
struct DefWord {
    // Holds the text without its quotes, so the flag is what tells a quoted word from a bare
    // keyword or number.
    std::string text;
    bool quoted = false;
};

// '@' and '=' are words of their own even without blanks around them: both "Foo @2" and "Foo@2"
// give Foo, @ and 2. A comment-only or blank line gives no words.
std::vector<DefWord> SplitLine(const std::string& line, const SourcePos& pos) {
    std::vector<DefWord> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ';') break;  // the rest of the line is a comment
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"') {
            // Only the same mark closes the text, so an apostrophe or a semicolon within double
            // quotes is plain text. There are no escapes.
            const size_t close = line.find(c, i + 1);
            if (close == std::string::npos) Fail(pos, "quoted text is never closed");
            words.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
        } else if (c == '@' || c == '=') {
            words.push_back({std::string(1, c), false});
            ++i;
        } else {
            // The branches above have ruled out the stop characters at i, so this word has at
            // least one character and the outer loop moves forward.
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != ';' && line[end] != '@' && line[end] != '=' && line[end] != '\'' &&
                   line[end] != '"')
                ++end;
            words.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return words;
}

// Takes unsigned decimal digits only; a sign or a hexadecimal prefix fails. The limit is tested
// after each digit, so the 64-bit value cannot wrap however long the word is.
uint32_t Number(const DefWord& word, const SourcePos& pos, const std::string& what) {
    if (word.quoted || word.text.empty()) Fail(pos, what + " wants a number");
    uint64_t value = 0;
    for (const char c : word.text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            Fail(pos, what + " wants a number, found " + word.text);
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) Fail(pos, what + " " + word.text + " is too large");
    }
    return static_cast<uint32_t>(value);
}

// Utf8ToCp1252 is given the text alone, so its error gets its place in the file here.
std::string Ansi(const std::string& utf8, const SourcePos& pos) {
    Cp1252Result converted = Utf8ToCp1252(utf8);
    if (!converted.error.empty()) Fail(pos, converted.error);
    return converted.text;
}

// ModuleSource writes export names bare into C++ code, as the operand of '&', so they need the
// form of a C++ identifier.
bool IsIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// These words also end an export list, so an entry there cannot bear one of them as its name.
const char* const kStatements[] = {"NAME", "DESCRIPTION", "EXETYPE",   "STUB",   "CODE",
                                   "DATA", "HEAPSIZE",    "STACKSIZE", "EXPORTS"};

bool IsStatement(const std::string& word) {
    for (const char* statement : kStatements)
        if (SameWord(word, statement)) return true;
    return false;
}

}  // namespace

ModuleDefinition ParseModuleDefinition(const std::string& text, const std::string& path) {
    ModuleDefinition module;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inExports = false;
    bool named = false;
    std::set<std::string> exported;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so that positions match the lines of the file,
        // from 1.
        ++number;
        const SourcePos pos{path, number};
        const std::vector<DefWord> words = SplitLine(line, pos);
        if (words.empty()) continue;
        const std::string& keyword = words[0].text;
        if (inExports && !words[0].quoted && !IsStatement(keyword)) {
            // name [@ordinal] [RESIDENTNAME] [NODATA]
            if (!IsIdentifier(keyword)) Fail(pos, "export name " + keyword + " is no identifier");
            // An ordinal of 0 stands for none given, which is why an explicit @0 is refused below.
            // The upper bound there keeps the cast to 16 bits exact.
            ModuleExportEntry entry{keyword, 0, pos};
            size_t i = 1;
            if (i < words.size() && words[i].text == "@") {
                if (i + 1 >= words.size()) Fail(pos, "'@' without an ordinal");
                const uint32_t ordinal = Number(words[i + 1], pos, "the ordinal");
                if (ordinal == 0 || ordinal > 0xFFFF)
                    Fail(pos, "ordinal " + words[i + 1].text + " is not 1 to 65535");
                entry.ordinal = static_cast<uint16_t>(ordinal);
                // For "Foo @2 NODATA" i goes from 1 to 3, leaving NODATA for the loop below.
                i += 2;
            }
            // Both options are accepted but not stored.
            for (; i < words.size(); ++i)
                if (!SameWord(words[i].text, "RESIDENTNAME") && !SameWord(words[i].text, "NODATA"))
                    Fail(pos, "unexpected " + words[i].text + " after export " + keyword);
            // Names are compared exactly, so Foo and foo are two exports.
            if (!exported.insert(keyword).second)
                Fail(pos, "export " + keyword + " is listed twice");
            module.exports.push_back(entry);
            continue;
        }
        // Whatever gets here is a statement or an error, so the export list is over; a further
        // EXPORTS turns it on again below.
        inExports = false;
        if (words[0].quoted || !IsStatement(keyword)) {
            if (SameWord(keyword, "LIBRARY"))
                Fail(pos, "LIBRARY: this compiler builds applications only");
            Fail(pos, "unknown statement " + keyword);
        }
        // Returns a reference into words, good until the next line is read. Fail does not return,
        // so the index is in range by then.
        auto argument = [&](size_t index, const std::string& what) -> const DefWord& {
            if (index >= words.size()) Fail(pos, keyword + " wants " + what);
            return words[index];
        };
        if (SameWord(keyword, "NAME")) {
            const DefWord& name = argument(1, "the module's name");
            if (name.quoted || !IsIdentifier(name.text))
                Fail(pos, "module name " + name.text + " is no identifier");
            module.name = name.text;
            named = true;
        } else if (SameWord(keyword, "DESCRIPTION")) {
            const DefWord& description = argument(1, "a quoted description");
            if (!description.quoted) Fail(pos, "DESCRIPTION wants a quoted text");
            module.description = Ansi(description.text, pos);
        } else if (SameWord(keyword, "EXETYPE")) {
            module.exeType = argument(1, "the kind of executable").text;
            if (!SameWord(module.exeType, "WINDOWS"))
                Fail(pos,
                     "EXETYPE " + module.exeType + ": this compiler builds WINDOWS modules only");
        } else if (SameWord(keyword, "HEAPSIZE")) {
            module.heapSize = Number(argument(1, "a size"), pos, "HEAPSIZE");
        } else if (SameWord(keyword, "STACKSIZE")) {
            module.stackSize = Number(argument(1, "a size"), pos, "STACKSIZE");
        } else if (SameWord(keyword, "EXPORTS")) {
            if (words.size() > 1) Fail(pos, "exports go on the lines after EXPORTS");
            inExports = true;
        }
        // STUB, CODE and DATA describe the 16-bit segments; nothing here depends on them.
    }
    if (!named) Fail(SourcePos{path, 0}, "the module has no NAME");
    return module;
}

ModuleDefinition ParseModuleDefinitionFile(const std::string& path) {
    return ParseModuleDefinition(ReadFileText(path), path);
}

}  // namespace rc
