/*
 * Collects #define lines as unevaluated text and works out their integer values on demand.
 * includeHeader checks the spelling of an #include and finds the file; scanHeader strips comments,
 * joins continued lines and feeds `define`, going back to includeHeader for nested includes.
 * `value` tokenizes a stored body and runs EvaluateExpression, which calls `value` again for each
 * name it meets. Two sets stop endless recursion: included_ for files, evaluating_ for constants.
 */
#include "tools/rc/constants.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace rc {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Comments out of C source, keeping line breaks so that line numbers hold.
std::string WithoutComments(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    size_t i = 0;
    char quote = 0;
    while (i < source.size()) {
        const char c = source[i];
        // Inside a literal, comment marks are plain text: "a//b" stays whole. A backslash takes
        // the next character along, so an escaped quote does not end the literal. A line break
        // does end it, so a stray apostrophe affects only its own line.
        if (quote) {
            out += c;
            if (c == '\\' && i + 1 < source.size())
                out += source[++i];
            else if (c == quote || c == '\n')
                quote = 0;
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
            ++i;
        } else if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n') ++i;
        } else if (source.compare(i, 2, "/*") == 0) {
            // An unclosed comment runs to the end of the source.
            const size_t close = source.find("*/", i + 2);
            const size_t stop = close == std::string::npos ? source.size() : close + 2;
            for (size_t k = i; k < stop; ++k)
                if (source[k] == '\n') out += '\n';
            out += ' ';
            i = stop;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

int64_t Unary(TokenStream& tokens, const ConstantTable& constants);

// Works from left to right: 10 - 3 - 2 is 5.
int64_t Term(TokenStream& tokens, const ConstantTable& constants) {
    int64_t value = Unary(tokens, constants);
    while (true) {
        if (tokens.accept(TokenKind::Plus))
            value += Unary(tokens, constants);
        else if (tokens.accept(TokenKind::Minus))
            value -= Unary(tokens, constants);
        else
            return value;
    }
}

int64_t Unary(TokenStream& tokens, const ConstantTable& constants) {
    if (tokens.accept(TokenKind::Minus)) return -Unary(tokens, constants);
    // Parentheses start again at the loosest level, so -(1 | 2) gives -3.
    if (tokens.accept(TokenKind::LeftParen)) {
        const int64_t value = EvaluateExpression(tokens, constants);
        tokens.expect(TokenKind::RightParen, "')'");
        return value;
    }
    const Token& token = tokens.peek();
    if (token.kind == TokenKind::Number) return tokens.next().number;
    if (token.kind == TokenKind::Name) return constants.value(tokens.next().text, token.pos);
    Fail(token.pos, "expected a number or a constant, found " + Describe(token));
}

}  // namespace

// The caller removes the '#'. The word ends at the first character that is no letter, digit or
// underscore, so include"a.h" splits without a space. If the line starts with such a character,
// `word` is empty.
void SplitDirective(const std::string& line, std::string& word, std::string& rest) {
    const std::string text = Trim(line);
    size_t end = 0;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    word = text.substr(0, end);
    rest = Trim(text.substr(end));
}

// '|' binds loosest, as in C: 1 | 2 + 4 is 1 | 6, which is 7. Parsing stops at the first token
// that does not fit and leaves it to the caller.
int64_t EvaluateExpression(TokenStream& tokens, const ConstantTable& constants) {
    int64_t value = Term(tokens, constants);
    while (tokens.accept(TokenKind::Pipe)) value |= Term(tokens, constants);
    return value;
}

void ConstantTable::define(const std::string& name, const std::string& body, const SourcePos& pos) {
    // A later definition replaces an earlier one. As the body is kept as text, it may name
    // constants that are defined further on.
    defines_[name] = Define{Trim(body), pos};
}

int64_t ConstantTable::value(const std::string& name, const SourcePos& use) const {
    const auto found = defines_.find(name);
    if (found == defines_.end()) Fail(use, "unknown constant " + name);
    const Define& define = found->second;
    const std::string where = define.pos.file + ":" + std::to_string(define.pos.line);
    if (define.body.empty()) Fail(use, "constant " + name + " (" + where + ") has no value");
    // evaluating_ holds the names now being worked out, so meeting one again means a circle. It is
    // mutable because `value` is const.
    if (evaluating_.count(name)) Fail(use, "constant " + name + " is defined in terms of itself");
    evaluating_.insert(name);
    bool whole = false;
    int64_t result = 0;
    try {
        TokenStream tokens(Tokenize(define.body, define.pos.file));
        result = EvaluateExpression(tokens, *this);
        // Leftover tokens spoil the result: the body "1 2" evaluates to 1 but is refused.
        whole = tokens.atEnd();
    } catch (const CompileError&) {
        // An error inside the body is dropped here and restated below at the place of use, quoting
        // this constant's body.
        whole = false;
    }
    // Must happen on success and failure alike, and before Fail throws, or a later use would be
    // taken for a circle.
    evaluating_.erase(name);
    if (!whole)
        Fail(use, "constant " + name + " (" + where + ") is no integer expression: " + define.body);
    return result;
}

std::optional<std::string> FindInclude(const std::string& spelled, const SourcePos& from,
                                       const std::vector<std::string>& includeDirs) {
    std::vector<fs::path> candidates;
    if (fs::path(spelled).is_absolute()) {
        candidates.push_back(spelled);
    } else {
        candidates.push_back(fs::path(from.file).parent_path() / spelled);
        for (const std::string& dir : includeDirs) candidates.push_back(fs::path(dir) / spelled);
    }
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate)) return candidate.lexically_normal().string();
    return std::nullopt;
}

std::string ResolveInclude(const std::string& spelled, const SourcePos& from,
                           const std::vector<std::string>& includeDirs) {
    const auto found = FindInclude(spelled, from, includeDirs);
    if (!found) Fail(from, "cannot find include file \"" + spelled + "\"");
    return *found;
}

void ConstantTable::includeHeader(const std::string& spelled, const SourcePos& from,
                                  const std::vector<std::string>& includeDirs, bool fromHeader) {
    std::string name = Trim(spelled);
    // The size test keeps a lone quote mark from counting as both opening and closing one.
    if (name.size() < 2 || !((name.front() == '"' && name.back() == '"') ||
                             (name.front() == '<' && name.back() == '>')))
        Fail(from, "#include wants \"file\" or <file>, found: " + spelled);
    const bool system = name.front() == '<';
    name = name.substr(1, name.size() - 2);
    // Only <name> inside a header may be missing. A quoted name, or any name included by the
    // script itself, goes on to ResolveInclude and fails there.
    if (fromHeader && system && !FindInclude(name, from, includeDirs)) return;
    scanHeader(ResolveInclude(name, from, includeDirs), includeDirs);
}

void ConstantTable::scanHeader(const std::string& path,
                               const std::vector<std::string>& includeDirs) {
    // The canonical path makes different spellings of one file equal. It is recorded before
    // reading, so headers that include each other end here, and a second include adds nothing.
    const std::string key = fs::weakly_canonical(path).string();
    if (!included_.insert(key).second) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(SourcePos{path, 0}, "cannot read include file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::istringstream lines(WithoutComments(buffer.str()));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const int first = number;
        while (!line.empty() && line.back() == '\\') {
            std::string more;
            if (!std::getline(lines, more)) break;
            ++number;
            line.pop_back();
            line += ' ' + more;
        }
        const std::string text = Trim(line);
        if (text.empty() || text[0] != '#') continue;
        std::string word;
        std::string rest;
        SplitDirective(text.substr(1), word, rest);
        const SourcePos pos{path, first};
        if (word == "include") {
            includeHeader(rest, pos, includeDirs, true);
        } else if (word == "define") {
            // Only a parenthesis touching the name makes a macro with parameters: X(a) is skipped,
            // while X (1) is defined with the body (1).
            size_t end = 0;
            while (end < rest.size() &&
                   (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
                ++end;
            // Macros with parameters are no constants.
            if (end == 0 || (end < rest.size() && rest[end] == '(')) continue;
            define(rest.substr(0, end), rest.substr(end), pos);
        }
        // Other directives of a C header (guards, pragmas) do not concern resources.
    }
}

}  // namespace rc
