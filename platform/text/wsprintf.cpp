// wsprintf with the conversions Windows offers: %c %d %i %u %x %X %s, the
// l size prefix, width, precision and the '-' and '0' flags. Without l a
// number is 16 bits wide, as on Windows 3.1. Output stops at 1024 bytes.
#include <cstdarg>
#include <string>

#include "platform/kernel.h"

namespace {

constexpr size_t kMaxOutput = 1024;  // bytes, the terminator included

// One parsed % specification. A precision of -1 means none was given, which differs from 0: "%.0s"
// prints an empty text, "%s" the whole one.
struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    bool isLong = false;
};

// Takes the lowest digit first and puts each new one in front: 255 in base 16 gives "f", then
// "ff". The loop tests after the first digit, so 0 prints as "0" and not as nothing.
std::string Digits(uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return out;
}

// The width is a minimum, so longer text goes out uncut. '-' wins over '0', and zeros fill only
// numbers.
void Pad(std::string& out, const std::string& body, const Conversion& conversion, bool numeric) {
    std::string text = body;
    int missing = conversion.width - static_cast<int>(text.size());
    if (missing <= 0) {
        out += text;
    } else if (conversion.leftAlign) {
        out += text;
        out.append(static_cast<size_t>(missing), ' ');
    } else if (conversion.zeroPad && numeric) {
        // Zeros go after the sign: -42 under %05d lacks two characters and becomes "-0042".
        size_t signLength = (!text.empty() && text[0] == '-') ? 1 : 0;
        text.insert(signLength, static_cast<size_t>(missing), '0');
        out += text;
    } else {
        out.append(static_cast<size_t>(missing), ' ');
        out += text;
    }
}

std::string Format(LPCSTR format, va_list args) {
    std::string out;
    // The size is tested between conversions only, so one long %s can carry the result past
    // kMaxOutput; wsprintf cuts it afterwards.
    for (const char* p = format; *p && out.size() < kMaxOutput; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p++;
        Conversion conversion;
        // Flags may come in any order; '#', '+' and the space are accepted without effect. Leading
        // zeros are used up here, so the width starts at a nonzero digit.
        for (;; ++p) {
            if (*p == '-')
                conversion.leftAlign = true;
            else if (*p == '0')
                conversion.zeroPad = true;
            else if (*p == '#' || *p == '+' || *p == ' ')
                continue;
            else
                break;
        }
        while (*p >= '0' && *p <= '9') conversion.width = conversion.width * 10 + (*p++ - '0');
        if (*p == '.') {
            conversion.precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                conversion.precision = conversion.precision * 10 + (*p - '0');
        }
        if (*p == 'l' || *p == 'L') {
            conversion.isLong = true;
            ++p;
        }
        switch (*p) {
        case '%':
            out += '%';
            break;
        case 'c':
            Pad(out, std::string(1, static_cast<char>(va_arg(args, int))), conversion, false);
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            std::string body = text ? text : "(null)";
            // The cut comes before the padding: "abc" under %5.2s becomes "ab" after three spaces.
            if (conversion.precision >= 0 &&
                body.size() > static_cast<size_t>(conversion.precision))
                body.resize(static_cast<size_t>(conversion.precision));
            Pad(out, body, conversion, false);
            break;
        }
        case 'd':
        case 'i': {
            // Both sizes are read as int, because int16_t is promoted to int and LONG is 32 bits
            // wide. Without l only the low 16 bits count: 40000 prints as -25536.
            int raw = va_arg(args, int);
            int32_t value =
                conversion.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
            // Negating as unsigned keeps the lowest value defined: -2147483648 gives the magnitude
            // 2147483648, which int32_t cannot hold.
            uint32_t magnitude =
                value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            Pad(out, std::string(value < 0 ? "-" : "").append(Digits(magnitude, 10, false)),
                conversion, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned raw = va_arg(args, unsigned);
            uint32_t value =
                conversion.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
            Pad(out, Digits(value, *p == 'u' ? 10 : 16, *p == 'X'), conversion, true);
            break;
        }
        case '\0':
            // A lone '%' at the end is printed as it stands.
            out.append(start, p);
            // Leaves the function here, since the loop's ++p would step past the terminator.
            return out;
        default:
            // Unknown conversions are copied through unchanged.
            out.append(start, p + 1);
            break;
        }
    }
    return out;
}

}  // namespace

// The buffer must have room for the whole result, up to 1024 bytes; the count returned leaves out
// the terminator.
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer) return 0;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    if (text.size() > kMaxOutput - 1) text.resize(kMaxOutput - 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<int16_t>(text.size());
}
