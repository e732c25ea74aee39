// The C++ source that carries the module into the program: its resources as
// byte arrays, its exports, and platform::ProgramModule.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/module_definition.h"
#include "tools/rc/resource_model.h"

namespace rc {

// `exportsHeader` is the include that declares every exported function.
std::string ModuleSource(const ModuleDefinition& module, const std::vector<Resource>& resources,
                         const std::string& exportsHeader);

}  // namespace rc
