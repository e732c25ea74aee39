#include "settings/scrambler.h"

#include <cstring>

// Mixed in at the first position of each pass, where there is no neighbour.
// Every copy of the program must use the same value, or stored passwords no
// longer match.
static const BYTE PasswordEdgeMix = 0x6B;

// Bytes a step may produce: printable, and none of the characters that would
// confuse a profile file ("=", "[", "]").
static bool IsAcceptedByte(BYTE value) {
    if (value >= 0x21 && value <= 0x7E) return value != 0x3D && value != 0x5B && value != 0x5D;
    if (value == 0x91 || value == 0x92) return true;
    return value >= 0xA0;
}

WORD ScrambleStep(BYTE* byte, WORD mix) {
    BYTE mixed = (BYTE)(*byte ^ (mix & 0xFF));
    if (!IsAcceptedByte(mixed)) return 0;
    *byte = mixed;
    return 1;
}

static void ScramblePosition(LPSTR text, size_t length, size_t position, bool first,
                             size_t neighbour) {
    BYTE work = (BYTE)text[position];
    ScrambleStep(&work, (WORD)length);
    if (first) {
        ScrambleStep(&work, PasswordEdgeMix);
    } else {
        ScrambleStep(&work, (WORD)position);
        ScrambleStep(&work, (BYTE)text[neighbour]);
    }
    text[position] = (char)work;
}

void ScrambleInPlace(LPSTR text) {
    size_t length = std::strlen(text);
    if (length == 0) return;

    for (size_t j = 0; j < length; j++) ScramblePosition(text, length, j, j == 0, j - 1);

    if (length < 2) return;
    for (size_t j = length; j-- > 0;) ScramblePosition(text, length, j, j == length - 1, j + 1);
}

void ScramblePassword(LPSTR text) {
    AnsiUpper(text);
    ScrambleInPlace(text);
}
