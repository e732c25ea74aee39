// The module definition file (.def): the module's name, description, sizes
// and exported entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

struct ModuleExportEntry {
    std::string name;
    uint16_t ordinal = 0;  // 0 when none was given
    SourcePos pos;
};

struct ModuleDefinition {
    std::string name;         // cp1252
    std::string description;  // cp1252
    std::string exeType;
    uint32_t heapSize = 0;
    uint32_t stackSize = 0;
    std::vector<ModuleExportEntry> exports;
};

// Fails with file:line on bad input.
ModuleDefinition ParseModuleDefinition(const std::string& text, const std::string& path);
ModuleDefinition ParseModuleDefinitionFile(const std::string& path);

}  // namespace rc
