#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/backend.h"

namespace platform::x11 {

namespace {

struct PlaceEntry {
    uint16_t code;  // kernel input code
    uint16_t vk;
    uint8_t scan;
    bool extended;
};

// Keys by their place; the letter and digit rows get their vk from the layout
// below. Below 0x59 a key's input code is its set-1 scan code.
// The rows of the table follow the rows of the keyboard.
// clang-format off
constexpr PlaceEntry kPlaces[] = {
    {1, 0x1B, 0x01, false},
    {2, '1', 0x02, false}, {3, '2', 0x03, false}, {4, '3', 0x04, false},
    {5, '4', 0x05, false}, {6, '5', 0x06, false}, {7, '6', 0x07, false},
    {8, '7', 0x08, false}, {9, '8', 0x09, false}, {10, '9', 0x0A, false},
    {11, '0', 0x0B, false}, {12, 0xBD, 0x0C, false}, {13, 0xBB, 0x0D, false},
    {14, 0x08, 0x0E, false}, {15, 0x09, 0x0F, false},
    {16, 'Q', 0x10, false}, {17, 'W', 0x11, false}, {18, 'E', 0x12, false},
    {19, 'R', 0x13, false}, {20, 'T', 0x14, false}, {21, 'Y', 0x15, false},
    {22, 'U', 0x16, false}, {23, 'I', 0x17, false}, {24, 'O', 0x18, false},
    {25, 'P', 0x19, false}, {26, 0xDB, 0x1A, false}, {27, 0xDD, 0x1B, false},
    {28, 0x0D, 0x1C, false}, {29, 0x11, 0x1D, false},
    {30, 'A', 0x1E, false}, {31, 'S', 0x1F, false}, {32, 'D', 0x20, false},
    {33, 'F', 0x21, false}, {34, 'G', 0x22, false}, {35, 'H', 0x23, false},
    {36, 'J', 0x24, false}, {37, 'K', 0x25, false}, {38, 'L', 0x26, false},
    {39, 0xBA, 0x27, false}, {40, 0xDE, 0x28, false}, {41, 0xC0, 0x29, false},
    {42, 0x10, 0x2A, false}, {43, 0xDC, 0x2B, false},
    {44, 'Z', 0x2C, false}, {45, 'X', 0x2D, false}, {46, 'C', 0x2E, false},
    {47, 'V', 0x2F, false}, {48, 'B', 0x30, false}, {49, 'N', 0x31, false},
    {50, 'M', 0x32, false}, {51, 0xBC, 0x33, false}, {52, 0xBE, 0x34, false},
    {53, 0xBF, 0x35, false}, {54, 0x10, 0x36, false}, {55, 0x6A, 0x37, false},
    {56, 0x12, 0x38, false}, {57, 0x20, 0x39, false}, {58, 0x14, 0x3A, false},
    {59, 0x70, 0x3B, false}, {60, 0x71, 0x3C, false}, {61, 0x72, 0x3D, false},
    {62, 0x73, 0x3E, false}, {63, 0x74, 0x3F, false}, {64, 0x75, 0x40, false},
    {65, 0x76, 0x41, false}, {66, 0x77, 0x42, false}, {67, 0x78, 0x43, false},
    {68, 0x79, 0x44, false}, {69, 0x90, 0x45, true}, {70, 0x91, 0x46, false},
    {71, 0x67, 0x47, false}, {72, 0x68, 0x48, false}, {73, 0x69, 0x49, false},
    {74, 0x6D, 0x4A, false}, {75, 0x64, 0x4B, false}, {76, 0x65, 0x4C, false},
    {77, 0x66, 0x4D, false}, {78, 0x6B, 0x4E, false}, {79, 0x61, 0x4F, false},
    {80, 0x62, 0x50, false}, {81, 0x63, 0x51, false}, {82, 0x60, 0x52, false},
    {83, 0x6E, 0x53, false}, {86, 0xE2, 0x56, false},
    {87, 0x7A, 0x57, false}, {88, 0x7B, 0x58, false},
    {96, 0x0D, 0x1C, true}, {97, 0x11, 0x1D, true}, {98, 0x6F, 0x35, true},
    {99, 0x2C, 0x37, true}, {100, 0x12, 0x38, true}, {102, 0x24, 0x47, true},
    {103, 0x26, 0x48, true}, {104, 0x21, 0x49, true}, {105, 0x25, 0x4B, true},
    {106, 0x27, 0x4D, true}, {107, 0x23, 0x4F, true}, {108, 0x28, 0x50, true},
    {109, 0x22, 0x51, true}, {110, 0x2D, 0x52, true}, {111, 0x2E, 0x53, true},
    {119, 0x13, 0x45, false},
};
// clang-format on

constexpr uint16_t kKeypadDigitFirst = 71, kKeypadDigitLast = 83;
constexpr uint16_t kKeypadMinus = 74, kKeypadPlus = 78;
constexpr uint16_t kKeypadMultiply = 55, kKeypadEnter = 96, kKeypadDivide = 98;

bool IsKeypad(uint16_t code) {
    return (code >= kKeypadDigitFirst && code <= kKeypadDigitLast) || code == kKeypadMultiply ||
           code == kKeypadEnter || code == kKeypadDivide;
}

// Keys whose vk the layout decides: on a German keyboard Z and Y swap and the
// umlauts and accents sit where the US layout has punctuation.
struct SymbolEntry {
    unsigned long keysym;
    uint16_t vk;
};
constexpr SymbolEntry kSymbols[] = {
    {0xFC, 0xBA},    // ü
    {0xF6, 0xC0},    // ö
    {0xE4, 0xDE},    // ä
    {0xDF, 0xDB},    // ß
    {0xFE52, 0xDC},  // dead circumflex
    {0xFE51, 0xDD},  // dead acute
    {'#', 0xBF},
    {'+', 0xBB},
    {'<', 0xE2},
    {'^', 0xDC},
    {'-', 0xBD},
    {',', 0xBC},
    {'.', 0xBE},
    // The keys that work a dialog are what their symbols say, wherever a
    // keymap puts them: a virtual keyboard's own keymap (wtype, an on-screen
    // keyboard) puts its keys on any place.
    {' ', 0x20},
    {0xFF0D, 0x0D},
    {0xFF1B, 0x1B},
    {0xFF09, 0x09},
    {0xFF08, 0x08},
    {0xFFFF, 0x2E},
    // The caret keys and F1 (help) alike.
    {0xFF50, 0x24},
    {0xFF51, 0x25},
    {0xFF52, 0x26},
    {0xFF53, 0x27},
    {0xFF54, 0x28},
    {0xFF55, 0x21},
    {0xFF56, 0x22},
    {0xFF57, 0x23},
    {0xFF63, 0x2D},
    {0xFFBE, 0x70},
};

// Without Num Lock: by kernel input code.
struct NavigationEntry {
    uint16_t code;
    uint16_t vk;
};
constexpr NavigationEntry kKeypadNavigation[] = {
    {82, 0x2D}, {79, 0x23}, {80, 0x28}, {81, 0x22}, {75, 0x25}, {76, 0x0C},
    {77, 0x27}, {71, 0x24}, {72, 0x26}, {73, 0x21}, {83, 0x2E},
};

constexpr unsigned kFirstInputCode = 8;  // X key codes start here

}  // namespace

bool IsAltGr(unsigned long keysym) {
    return keysym == XK_ISO_Level3_Shift || keysym == XK_Mode_switch;
}

uint16_t ModifiersAfter(bool shift, bool ctrl, bool alt, bool altGr, unsigned long levelOne,
                        bool press) {
    if (levelOne == XK_Shift_L || levelOne == XK_Shift_R) shift = press;
    if (levelOne == XK_Control_L || levelOne == XK_Control_R) ctrl = press;
    if (levelOne == XK_Alt_L || levelOne == XK_Alt_R || levelOne == XK_Meta_L ||
        levelOne == XK_Meta_R)
        alt = press;
    if (IsAltGr(levelOne)) altGr = press;
    uint16_t result = 0;
    if (shift) result |= ModShift;
    if (ctrl || altGr) result |= ModCtrl;
    if (alt || altGr) result |= ModAlt;
    return result;
}

WindowsKey TranslateKey(unsigned keycode, unsigned long levelOne, bool numLock) {
    WindowsKey result;
    if (keycode < kFirstInputCode) return result;
    const auto code = static_cast<uint16_t>(keycode - kFirstInputCode);
    for (const PlaceEntry& e : kPlaces) {
        if (e.code == code) {
            result = WindowsKey{e.vk, e.scan, e.extended};
            break;
        }
    }
    if (IsKeypad(code)) {
        if (numLock || code == kKeypadMinus || code == kKeypadPlus) return result;
        for (const NavigationEntry& e : kKeypadNavigation)
            if (e.code == code) result.vk = e.vk;
        return result;
    }
    if (levelOne >= 'a' && levelOne <= 'z') {
        result.vk = static_cast<uint16_t>(levelOne - 'a' + 'A');
    } else if (levelOne >= '0' && levelOne <= '9') {
        result.vk = static_cast<uint16_t>(levelOne);
    } else {
        for (const SymbolEntry& e : kSymbols)
            if (e.keysym == levelOne) result.vk = e.vk;
    }
    return result;
}

}  // namespace platform::x11
