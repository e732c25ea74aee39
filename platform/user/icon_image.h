// Icons: what LoadIcon makes of a module's icon image or of a system icon,
// which we draw ourselves, and what DrawIcon reads back from a handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {

// A 32 x 32 image in 0x00RRGGBB and a mask (true where the icon is transparent).
struct IconImage {
    int width = 32;
    int height = 32;
    uint32_t pixels[32 * 32];
    bool transparent[32 * 32];
};
// Null for a handle that is no icon.
const IconImage* IconFromHandle(HICON icon);
void ClearIconCache();

// Decodes an RT_ICON image (header, colour table, XOR pixels, AND mask)
// onto a 32 x 32 icon; false when the bytes do not hold a whole image.
bool DecodeIconImage(const uint8_t* bytes, size_t size, IconImage& icon);

// The system icon for IDI_HAND and its kin; false for any other number.
bool DrawSystemIcon(uintptr_t id, IconImage& icon);

}  // namespace platform
