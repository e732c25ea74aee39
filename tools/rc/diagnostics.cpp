/*
 * Builds the text of a CompileError, which Fail throws: "a.rc:12: message", without the number
 * when the line is 0 or less, and the bare message without a file.
 */
#include "tools/rc/diagnostics.h"

namespace rc {

namespace {
std::string Located(const SourcePos& pos, const std::string& message) {
    if (pos.file.empty()) return message;
    if (pos.line <= 0) return pos.file + ": " + message;
    return pos.file + ":" + std::to_string(pos.line) + ": " + message;
}
}  // namespace

CompileError::CompileError(const SourcePos& pos, const std::string& message)
    : std::runtime_error(Located(pos, message)) {}

void Fail(const SourcePos& pos, const std::string& message) { throw CompileError(pos, message); }

}  // namespace rc
