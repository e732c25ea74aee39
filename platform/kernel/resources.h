// Resource lookups for the other kernel files.
#pragma once

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

// The resource a reference handle stands for, or null; unlike LoadResource
// this makes no block and never fails for want of memory.
const ModuleResource* ResourceOf(HINSTANCE instance, HRSRC resource);

}  // namespace platform
