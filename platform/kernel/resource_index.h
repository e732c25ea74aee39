// Address ranges of all loaded resources, sorted, so that the tracer can
// name the resource behind any pointer quickly.
#pragma once

#include "platform/module.h"

namespace platform {

void IndexModuleResources(const ModuleImage& image);
void ClearResourceIndex();

}  // namespace platform
