// The show's bitmaps read straight from their .bmp files, as the replay draws
// them: pixel values and the colour each stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct IndexedBitmap {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;   // 4 or 8
    size_t stride = 0;  // bytes a stored row
    std::vector<uint8_t> rows;
    uint32_t colours[256] = {};  // 0x00RRGGBB; values past the table black
};

// Null, with `error` set, for a file that is not an uncompressed 4- or 8-bit bitmap.
std::optional<IndexedBitmap> LoadBitmapFile(const std::string& path, std::string& error);
