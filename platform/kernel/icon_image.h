// Icon pictures for LoadIcon: decoding a module's icon image, and the
// system icons, which we draw ourselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/module_internal.h"
#include "platform/types.h"

namespace platform {

// Decodes an RT_ICON image (header, colour table, XOR pixels, AND mask)
// onto a 32 x 32 icon; false when the bytes do not hold a whole image.
bool DecodeIconImage(const uint8_t* bytes, size_t size, IconImage& icon);

// The system icon for IDI_HAND and its kin; false for any other number.
bool DrawSystemIcon(uintptr_t id, IconImage& icon);

}  // namespace platform
