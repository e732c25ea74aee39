/*
 * Reads whole files into memory and replaces an output file by writing a sibling ".tmp" and
 * renaming it over the target, handing failures to Fail. Binary mode leaves line endings as they
 * are.
 */
#include "tools/rc/file_bytes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rc {

std::vector<uint8_t> ReadFileBytes(const std::string& path, const SourcePos& pos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(pos, "cannot read \"" + path + "\"");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(SourcePos{path, 0}, "cannot read the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // Flushing here brings a buffered write error into the stream state before it is tested,
        // and the end of the block closes the file before the rename.
        out.flush();
        if (!out) Fail(SourcePos{temporary, 0}, "cannot write the file");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        Fail(SourcePos{path, 0}, "cannot replace the file");
    }
}

}  // namespace rc
