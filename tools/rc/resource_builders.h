// Binary layouts of the resources, as the platform's resource manager reads
// them (platform/kernel/resource_formats.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"
#include "tools/rc/resource_model.h"

namespace rc {

// A BMP file less its 14-byte file header: the packed DIB a bitmap resource holds.
std::vector<uint8_t> PackedDibFromBmpFile(const std::vector<uint8_t>& file, const SourcePos& pos);

struct IconImageResource {
    uint16_t id;
    std::vector<uint8_t> bytes;
};
struct IconGroup {
    std::vector<IconImageResource> images;
    std::vector<uint8_t> directory;  // the group icon resource
};
// An ICO file split into one icon resource per image, numbered from
// `firstImageId`, and the group directory that names them.
IconGroup IconGroupFromIcoFile(const std::vector<uint8_t>& file, uint16_t firstImageId,
                               const SourcePos& pos);

// String blocks by block number (id / 16 + 1); texts are cp1252, at most 255 bytes.
std::map<uint16_t, std::vector<uint8_t>> StringBlocks(
    const std::map<uint16_t, std::string>& strings);

std::vector<uint8_t> DialogTemplateBytes(const DialogTemplate& dialog);

}  // namespace rc
