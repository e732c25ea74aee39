/*
 * Writes a byte vector to a path, creating missing parent directories and replacing earlier
 * content.
 */
#include "tools/gen/byte_writer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gen {

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, since writing to an unopened stream fails.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace gen
