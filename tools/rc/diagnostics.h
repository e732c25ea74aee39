// Errors of the resource compiler: each one names the place of the bad input.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourcePos {
    std::string file;
    int line = 0;  // 0 when the error concerns the file as a whole
};

class CompileError : public std::runtime_error {
public:
    CompileError(const SourcePos& pos, const std::string& message);
};

[[noreturn]] void Fail(const SourcePos& pos, const std::string& message);

}  // namespace rc
