// Writes a 0x00RRGGBB picture as a BMP or PNG file, for screenshots of the
// in-memory screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

bool WriteBmpFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height);
bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height);

// The bytes of a PNG file of the picture (empty when it cannot be made).
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, int width, int height);

}  // namespace platform::headless
