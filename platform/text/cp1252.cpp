/*
 * Converts between cp1252 bytes, Unicode code points and UTF-8, with one table for the range where
 * cp1252 departs from Latin-1. Text going to ANSI passes through DecodeUtf8 and then
 * AnsiOfCodePoint, and what has no ANSI byte becomes a question mark. The Typed functions, for a
 * single character, return kUnmappableAnsi instead, and 0 for no character.
 */
#include "platform/text/cp1252.h"

namespace platform {

namespace {

// 0x80 to 0x9F; the rest of cp1252 matches Latin-1.
const uint16_t kUpperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, as no cp1252 character lies above 0xFFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; gives false for an invalid one and
// moves `i` past what was consumed (at least one byte).
bool DecodeUtf8(std::string_view s, size_t& i, uint32_t& cp) {
    auto lead = static_cast<uint8_t>(s[i++]);
    if (lead < 0x80) {
        cp = lead;
        return true;
    }
    int extra;
    uint32_t minimum;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return false;
        auto next = static_cast<uint8_t>(s[i]);
        // The offending byte is not consumed, so decoding resumes with it: E2 41 becomes "?A".
        if ((next & 0xC0) != 0x80) return false;
        // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC, the euro sign, which is ANSI 0x80.
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    // Refuses overlong forms, surrogates and values beyond Unicode's last code point.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    return true;
}

}  // namespace

// These five bytes have no character in cp1252; the table maps them to the control codes of equal
// value, so they survive a round trip.
bool IsUndefinedAnsi(uint8_t ch) {
    return ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 || ch == 0x9D;
}

uint32_t CodePointOfAnsi(uint8_t ch) {
    if (ch >= 0x80 && ch <= 0x9F) return kUpperControls[ch - 0x80];
    return ch;
}

uint8_t AnsiOfCodePoint(uint32_t codePoint) {
    // Code points 0x80 to 0x9F are left to the table, where only the five undefined ones are
    // found.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    for (int k = 0; k < 32; ++k)
        if (kUpperControls[k] == codePoint) return static_cast<uint8_t>(0x80 + k);
    return '?';
}

std::string Utf8FromAnsi(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, CodePointOfAnsi(static_cast<uint8_t>(c)));
    return out;
}

uint8_t TypedAnsiFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return 0;
    size_t i = 0;
    uint32_t cp = 0;
    // Anything after the first character, even a valid one, makes the whole text unmappable.
    if (!DecodeUtf8(utf8, i, cp) || i != utf8.size()) return kUnmappableAnsi;
    return TypedAnsiOfCodePoint(cp);
}

uint8_t TypedAnsiOfCodePoint(uint32_t codePoint) {
    if (codePoint == 0) return 0;
    const uint8_t ansi = AnsiOfCodePoint(codePoint);
    // A question mark is also the failure answer, so only one that was really typed is passed on.
    return ansi == '?' && codePoint != '?' ? kUnmappableAnsi : ansi;
}

std::string AnsiFromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        // Each sequence, valid or not, yields one byte, so the result never outgrows the reserved
        // size.
        out += static_cast<char>(DecodeUtf8(utf8, i, cp) ? AnsiOfCodePoint(cp) : '?');
    }
    return out;
}

}  // namespace platform
