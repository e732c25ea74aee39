// Little-endian byte output for the file formats the generators write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

using Bytes = std::vector<uint8_t>;

inline void Put8(Bytes& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
inline void Put16(Bytes& out, uint32_t v) {
    Put8(out, v);
    Put8(out, v >> 8);
}
inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}
inline void PutTag(Bytes& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) Put8(out, static_cast<uint8_t>(tag[i]));
}

// Writes the whole file or throws.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace gen
