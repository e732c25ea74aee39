// Tokens of a resource script: C-style comments, strings with escapes,
// decimal and hexadecimal numbers, names, punctuation, and preprocessor
// lines handed over whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

enum class TokenKind {
    Name,
    Number,
    String,
    Comma,
    Pipe,
    Plus,
    Minus,
    LeftParen,
    RightParen,
    LeftBrace,
    RightBrace,
    Directive,
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // Name: the name; String: the text (UTF-8, escapes done); Directive: the
                         // line after '#'
    int64_t number = 0;  // Number
    SourcePos pos;
};

// Fails with file:line on an unterminated string or comment, a bad escape or a stray character.
std::vector<Token> Tokenize(const std::string& source, const std::string& fileName);

}  // namespace rc
