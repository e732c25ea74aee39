// A cursor over the tokens of one script, with the checks every parser needs.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/lexer.h"

namespace rc {

class TokenStream {
public:
    explicit TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token& peek() const { return tokens_[at_]; }
    const Token& next();
    bool atEnd() const { return peek().kind == TokenKind::End; }
    // True (and consumed) when the next token is this kind.
    bool accept(TokenKind kind);
    // True (and consumed) when the next token is the name `word`, in any letter case.
    bool acceptWord(const std::string& word);
    bool peekWord(const std::string& word) const;
    // The next token, which must be of this kind; `what` names it in the error.
    const Token& expect(TokenKind kind, const std::string& what);

private:
    std::vector<Token> tokens_;
    size_t at_ = 0;
};

bool SameWord(const std::string& a, const std::string& b);
std::string Describe(const Token& token);

}  // namespace rc
