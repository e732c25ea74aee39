// Icons: what LoadIcon makes of a module's icon image or of a system icon,
// which we draw ourselves, and what DrawIcon reads back from a handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

// An image in 0x00RRGGBB and a mask (1 where the icon is transparent), row
// by row; what LoadIcon makes is 32 x 32.
struct IconImage {
    int width = 32;
    int height = 32;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> transparent;
    uintptr_t systemIcon = 0;  // the IDI_ number of a system icon, else 0
    void clear(int side);      // side x side, all transparent
};
// Null for a handle that is no icon.
const IconImage* IconFromHandle(HICON icon);
void ClearIconCache();

// Decodes an RT_ICON image (header, colour table, XOR pixels, AND mask)
// onto a 32 x 32 icon; false when the bytes do not hold a whole image.
bool DecodeIconImage(const uint8_t* bytes, size_t size, IconImage& icon);

// The system icon for IDI_HAND and its kin, `side` pixels square; false for
// any other number.
bool DrawSystemIcon(uintptr_t id, IconImage& icon, int side = 32);

// The icon at `side` pixels square: a system icon drawn anew at that size,
// any other sampled from its own pixels.
IconImage IconAtSide(const IconImage& icon, int side);

}  // namespace platform
