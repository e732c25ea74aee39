// Loaded modules, in load order, for the other kernel files.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

const std::vector<HINSTANCE>& LoadedInstances();
void ClearModules();

// Resource names compare like this: numbers by value, names without regard
// to case, "#100" equal to the number 100.
bool ResourceNameMatches(LPCSTR wanted, LPCSTR actual);
// "#100" for a number, else the name itself.
std::string ResourceNameText(LPCSTR name);

}  // namespace platform
