// Global blocks for the other kernel files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

// A block that lends out a resource's bytes in the module image.
HGLOBAL AddResourceBlock(const uint8_t* bytes, size_t size);
bool IsResourceBlock(HGLOBAL memory);

}  // namespace platform
