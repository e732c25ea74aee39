// lstrcmp and its kin. A null pointer reads as the empty text rather than
// faulting, since nothing here can report an error.
#include <cstring>

#include "platform/kernel.h"
#include "platform/text/ansi_case.h"

namespace {

const uint8_t* Bytes(LPCSTR text) { return reinterpret_cast<const uint8_t*>(text ? text : ""); }

template <typename Fold>
int16_t Compare(LPCSTR a, LPCSTR b, Fold fold) {
    const uint8_t* p = Bytes(a);
    const uint8_t* q = Bytes(b);
    for (;; ++p, ++q) {
        uint8_t x = fold(*p);
        uint8_t y = fold(*q);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

// A pointer whose upper part is zero carries a single character instead of a text.
bool IsSingleCharacter(LPSTR text) { return IS_INTRESOURCE(text); }

}  // namespace

int16_t lstrcmp(LPCSTR a, LPCSTR b) {
    return Compare(a, b, [](uint8_t c) { return c; });
}

int16_t lstrcmpi(LPCSTR a, LPCSTR b) { return Compare(a, b, platform::AnsiUpperChar); }

int16_t lstrlen(LPCSTR text) { return text ? static_cast<int16_t>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR to, LPCSTR from) {
    if (!to) return nullptr;
    std::strcpy(to, from ? from : "");
    return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from) {
    if (!to) return nullptr;
    std::strcat(to, from ? from : "");
    return to;
}

LPSTR AnsiUpper(LPSTR text) {
    if (IsSingleCharacter(text)) {
        auto ch = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(platform::AnsiUpperChar(ch)));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(platform::AnsiUpperChar(static_cast<uint8_t>(*p)));
    return text;
}

LPSTR AnsiLower(LPSTR text) {
    if (IsSingleCharacter(text)) {
        auto ch = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(platform::AnsiLowerChar(ch)));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(platform::AnsiLowerChar(static_cast<uint8_t>(*p)));
    return text;
}
