// zlib streams for the PNG preview: LZ77 with the fixed Huffman codes.
#pragma once

#include "tools/gen/byte_writer.h"

namespace gen {

Bytes ZlibCompress(const Bytes& data);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace gen
