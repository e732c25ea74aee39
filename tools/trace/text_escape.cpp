/*
 * Builds the quoted line in one pass: five characters become backslash escapes, and the rest are
 * converted to UTF-8 one byte at a time, which works because cp1252 uses one byte for each
 * character.
 */
#include "tools/trace/text_escape.h"

#include <string_view>

#include "platform/text/cp1252.h"

std::string QuotedLine(const std::string& cp1252) {
    std::string out = "\"";
    for (const char c : cp1252) {
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        out += platform::Utf8FromAnsi(std::string_view(&c, 1));
    }
    return out + "\"";
}
