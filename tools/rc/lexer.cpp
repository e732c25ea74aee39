/*
 * Cuts the text of a resource script into tokens in one forward pass. The main loop skips blanks
 * and comments, picks a reader by the next character, and the reader moves the shared position at_
 * past what it took. Whatever passes a line break must also raise line_, since token positions and
 * error places are taken from it. Nothing rewinds this state, so a Lexer serves for a single run,
 * as Tokenize uses it.
 */
#include "tools/rc/lexer.h"

#include <cctype>

namespace rc {

namespace {

class Lexer {
public:
    Lexer(const std::string& source, const std::string& fileName)
        : source_(source), fileName_(fileName) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        // Stays true across blank lines and comments until a token is made, so '#' opens a
        // directive only as the first token of its line. Elsewhere it falls through to
        // punctuation(), which fails.
        bool lineStart = true;
        while (true) {
            const bool newLine = skipSpaceAndComments();
            lineStart = lineStart || newLine;
            if (at_ >= source_.size()) break;
            Token token;
            // Taken before the reader moves on: a directive continued over three lines is reported
            // at its first.
            token.pos = here();
            const char c = source_[at_];
            if (c == '#' && lineStart) {
                token.kind = TokenKind::Directive;
                token.text = directiveLine();
            } else if (c == '"') {
                token.kind = TokenKind::String;
                token.text = quoted();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                token.kind = TokenKind::Number;
                token.number = number();
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                token.kind = TokenKind::Name;
                while (
                    at_ < source_.size() &&
                    (std::isalnum(static_cast<unsigned char>(source_[at_])) || source_[at_] == '_'))
                    token.text += source_[at_++];
            } else {
                // punctuation() either returns the kind of a one-character token or fails, so
                // stepping over a single byte is enough.
                token.kind = punctuation(c);
                ++at_;
            }
            lineStart = false;
            tokens.push_back(std::move(token));
        }
        // Errors at the end of the file point at its last statement.
        Token end;
        end.pos = tokens.empty() ? here() : tokens.back().pos;
        tokens.push_back(end);
        return tokens;
    }

private:
    SourcePos here() const { return SourcePos{fileName_, line_}; }

    // True when a line break was passed.
    bool skipSpaceAndComments() {
        bool newLine = false;
        while (at_ < source_.size()) {
            const char c = source_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                newLine = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (source_.compare(at_, 2, "//") == 0) {
                while (at_ < source_.size() && source_[at_] != '\n') ++at_;
            } else if (source_.compare(at_, 2, "/*") == 0) {
                const SourcePos start = here();
                const size_t close = source_.find("*/", at_ + 2);
                if (close == std::string::npos) Fail(start, "comment is never closed");
                // Breaks inside the comment count for line_ but do not set newLine. A '#' after
                // the comment is therefore a directive only if no token stood before the comment
                // on its opening line.
                for (size_t i = at_; i < close; ++i)
                    if (source_[i] == '\n') ++line_;
                at_ = close + 2;
            } else {
                break;
            }
        }
        return newLine;
    }

    // The rest of the line after '#', joined across backslash-newline.
    std::string directiveLine() {
        // The closing line break is left unread, so that skipSpaceAndComments() counts it and
        // marks the next line's start.
        ++at_;
        std::string text;
        while (at_ < source_.size() && source_[at_] != '\n') {
            if (source_[at_] == '\\' && at_ + 1 < source_.size() && source_[at_ + 1] == '\n') {
                // This break is swallowed here, so it must be counted here too. The space keeps
                // the last word of one line apart from the first word of the next.
                at_ += 2;
                ++line_;
                text += ' ';
                continue;
            }
            if (source_.compare(at_, 2, "//") == 0) {
                while (at_ < source_.size() && source_[at_] != '\n') ++at_;
                break;
            }
            text += source_[at_++];
        }
        return text;
    }

    // Called with at_ on the opening quote and returns with at_ behind the closing one. Four
    // quotes in a row give a text of one quote: the first opens, the middle two stand for the
    // character, the last closes. A string cannot run over a line break, so line_ needs no change
    // here.
    std::string quoted() {
        const SourcePos start = here();
        ++at_;
        std::string text;
        while (true) {
            if (at_ >= source_.size() || source_[at_] == '\n')
                Fail(start, "string is never closed");
            const char c = source_[at_++];
            if (c == '"') {
                // A doubled quote stands for one quote inside the string.
                if (at_ < source_.size() && source_[at_] == '"') {
                    text += '"';
                    ++at_;
                    continue;
                }
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            // Covers a backslash as the last byte of the source; one before a line break is
            // refused below as an unknown escape.
            if (at_ >= source_.size()) Fail(start, "string is never closed");
            const char e = source_[at_++];
            switch (e) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            case '"':
                text += '"';
                break;
            case '\'':
                text += '\'';
                break;
            default:
                Fail(here(), std::string("unknown escape \\") + e + " in string");
            }
        }
    }

    // Builds the value digit by digit: 0x1F gives 1, then 1 * 16 + 15 = 31. A leading zero has no
    // meaning of its own, so 010 is ten.
    int64_t number() {
        const SourcePos start = here();
        int64_t value = 0;
        int base = 10;
        if (source_[at_] == '0' && at_ + 1 < source_.size() &&
            (source_[at_ + 1] == 'x' || source_[at_ + 1] == 'X')) {
            base = 16;
            at_ += 2;
        }
        int digits = 0;
        while (at_ < source_.size()) {
            const char c = source_[at_];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) break;
            value = value * base + digit;
            // Testing after each digit stops the value just past 32 bits, long before the 64-bit
            // sum could overflow.
            if (value > 0xFFFFFFFFLL) Fail(start, "number does not fit in 32 bits");
            ++digits;
            ++at_;
        }
        // The caller saw a digit first, so the count can be zero only after a bare 0x.
        if (digits == 0) Fail(start, "hexadecimal number without digits");
        // The C suffixes are dropped without a trace in the token. A letter, digit or underscore
        // still following is an error, so 12ab does not split into a number and a name.
        while (at_ < source_.size() && (source_[at_] == 'L' || source_[at_] == 'l' ||
                                        source_[at_] == 'U' || source_[at_] == 'u'))
            ++at_;
        if (at_ < source_.size() &&
            (std::isalnum(static_cast<unsigned char>(source_[at_])) || source_[at_] == '_'))
            Fail(start, "malformed number");
        return value;
    }

    TokenKind punctuation(char c) {
        switch (c) {
        case ',':
            return TokenKind::Comma;
        case '|':
            return TokenKind::Pipe;
        case '+':
            return TokenKind::Plus;
        case '-':
            return TokenKind::Minus;
        case '(':
            return TokenKind::LeftParen;
        case ')':
            return TokenKind::RightParen;
        case '{':
            return TokenKind::LeftBrace;
        case '}':
            return TokenKind::RightBrace;
        default:
            break;
        }
        // The cast keeps bytes above 0x7F from turning negative where char is signed; 0xE9 is
        // reported as 233.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte < 0x7F)
            Fail(here(), std::string("unexpected character '") + c + "'");
        Fail(here(), "unexpected byte " + std::to_string(byte) + " outside a string");
    }

    // Held by reference, so the source text must outlive the Lexer.
    const std::string& source_;
    std::string fileName_;
    size_t at_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& source, const std::string& fileName) {
    return Lexer(source, fileName).run();
}

}  // namespace rc
