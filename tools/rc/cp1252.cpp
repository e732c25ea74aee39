#include "tools/rc/cp1252.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace rc {

namespace {

// Code points of bytes 0x80..0x9F; the five bytes the code page leaves
// undefined map to the C1 controls of the same number, as Windows does.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> ByteFor(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::string CodePointName(uint32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

}  // namespace

Cp1252Result Utf8ToCp1252(const std::string& utf8) {
    Cp1252Result result;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        int length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            result.error = "invalid UTF-8 byte at offset " + std::to_string(i);
            return result;
        }
        if (i + length > utf8.size()) {
            result.error = "UTF-8 sequence cut short at offset " + std::to_string(i);
            return result;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                result.error = "invalid UTF-8 sequence at offset " + std::to_string(i);
                return result;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            result.error = "invalid UTF-8 sequence at offset " + std::to_string(i);
            return result;
        }
        const auto byte = ByteFor(codePoint);
        if (!byte) {
            result.error = "character " + CodePointName(codePoint) + " (\"" +
                           utf8.substr(i, length) + "\") has no Windows ANSI (cp1252) form";
            return result;
        }
        result.text += *byte;
        i += length;
    }
    return result;
}

}  // namespace rc
