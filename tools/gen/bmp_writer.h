// BMP files of palette pictures: file header, BITMAPINFOHEADER, colour table, rows bottom-up.
#pragma once

#include <cstdint>

#include "tools/gen/byte_writer.h"
#include "tools/gen/image.h"

namespace gen {

struct BmpOptions {
    int bitCount = 8;           // 4 or 8
    uint32_t clrImportant = 0;  // as the catalogue asks per kind of bitmap
};

// The packed DIB alone (what a bitmap resource holds).
Bytes PackedDib(const IndexedImage& image, const BmpOptions& options);

// The packed DIB behind a 14-byte BITMAPFILEHEADER.
Bytes BmpFile(const IndexedImage& image, const BmpOptions& options);

uint32_t DibStride(int width, int bitCount);

}  // namespace gen
