// Compiles a resource script (.rc) into the module's resources. Files named
// in the script are read relative to the script's folder.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/resource_model.h"

namespace rc {

// Fails with a CompileError naming file:line on bad input.
std::vector<Resource> CompileScriptFile(const std::string& path,
                                        const std::vector<std::string>& includeDirs);
// The same from text; `path` places the script (for its folder and for messages).
std::vector<Resource> CompileScript(const std::string& source, const std::string& path,
                                    const std::vector<std::string>& includeDirs);

}  // namespace rc
