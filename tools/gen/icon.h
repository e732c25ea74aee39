// The window class's icon: the emblem in small, 32 x 32 in the VGA colours.
#pragma once

#include "tools/gen/byte_writer.h"
#include "tools/gen/emblem.h"
#include "tools/gen/image.h"

namespace gen {

struct IconImage {
    IndexedImage colours;           // 32 x 32, VGA palette
    std::vector<bool> transparent;  // the AND mask, row-major, top row first
};

IconImage RenderIcon(const Emblem& emblem);

// An ICO file: directory with one entry, header (height doubled), table, pixels, mask.
Bytes IconFile(const IconImage& icon);

}  // namespace gen
