// UTF-8 source text to Windows ANSI (code page 1252), the program's own text.
#pragma once

#include <string>

namespace rc {

struct Cp1252Result {
    std::string text;   // the cp1252 bytes, when `error` is empty
    std::string error;  // what could not be converted
};

Cp1252Result Utf8ToCp1252(const std::string& utf8);

}  // namespace rc
