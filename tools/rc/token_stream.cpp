/*
 * Moves a cursor over a fixed list of tokens. The test functions look with peek and call next only
 * on a match, so a failed test leaves the cursor where it was. The list has to end with an End
 * token: next never steps past it, which keeps the unchecked index in peek within the vector.
 */
#include "tools/rc/token_stream.h"

#include <cctype>

namespace rc {

bool SameWord(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // toupper needs the unsigned char cast, since a negative char is undefined input for it.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::Name:
        return "'" + token.text + "'";
    case TokenKind::Number:
        return "number " + std::to_string(token.number);
    case TokenKind::String:
        return "string \"" + token.text + "\"";
    case TokenKind::Comma:
        return "','";
    case TokenKind::Pipe:
        return "'|'";
    case TokenKind::Plus:
        return "'+'";
    case TokenKind::Minus:
        return "'-'";
    case TokenKind::LeftParen:
        return "'('";
    case TokenKind::RightParen:
        return "')'";
    case TokenKind::LeftBrace:
        return "'{'";
    case TokenKind::RightBrace:
        return "'}'";
    case TokenKind::Directive:
        return "'#" + token.text + "'";
    case TokenKind::End:
        return "end of file";
    }
    return "token";
}

const Token& TokenStream::next() {
    const Token& token = tokens_[at_];
    if (token.kind != TokenKind::End) ++at_;
    return token;
}

bool TokenStream::accept(TokenKind kind) {
    if (peek().kind != kind) return false;
    next();
    return true;
}

// Requires a Name token, so a quoted "BEGIN" never opens a block.
bool TokenStream::peekWord(const std::string& word) const {
    return peek().kind == TokenKind::Name && SameWord(peek().text, word);
}

bool TokenStream::acceptWord(const std::string& word) {
    if (!peekWord(word)) return false;
    next();
    return true;
}

const Token& TokenStream::expect(TokenKind kind, const std::string& what) {
    if (peek().kind != kind) Fail(peek().pos, "expected " + what + ", found " + Describe(peek()));
    return next();
}

}  // namespace rc
