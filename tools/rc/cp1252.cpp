/*
 * Decodes UTF-8 one character at a time and appends the cp1252 byte for each. The lead byte gives
 * the length, the following bytes add six bits apiece, and ByteFor maps the result. The first
 * problem ends the conversion with `error` set, and `text` then holds just the part before it.
 */
#include "tools/rc/cp1252.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/text/cp1252.h"

namespace rc {

namespace {

// The program's own mapping, except that a character the code page lacks is
// refused here instead of becoming '?'.
std::optional<char> ByteFor(uint32_t codePoint) {
    const uint8_t byte = platform::AnsiOfCodePoint(codePoint);
    if (byte == '?' && codePoint != '?') return std::nullopt;
    return static_cast<char>(byte);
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
        // Checked before the loop below, which reads the following bytes without testing the end.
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
            // For E2 82 AC the value grows from 2 to 0x82 to 0x20AC, the euro sign.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest value that needs each length. C0 AF would decode to 0x2F, which fits one
        // byte, so it is refused, as are surrogates and values above 0x10FFFF.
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
