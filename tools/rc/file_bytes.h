// Whole files in and out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

// Fails at `pos` when the file cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path, const SourcePos& pos);
std::string ReadFileText(const std::string& path);
// Writes through a temporary file, so that a failed run leaves no half-written output.
void WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace rc
