/*
 * Maps characters to virtual keys and virtual keys to scan codes, both for a German keyboard. A
 * typed character passes through two steps: KeyForCharacter picks the key and the Shift state,
 * then ScanCodeOf gives the place of that key. Digits and letters are computed from their codes or
 * row strings, and the rest is looked up in constant tables. For example 0xFC gives key 0xBA
 * without Shift, which has scan code 0x1A.
 */
#include "platform/headless/key_scan.h"

#include <cstring>
#include <initializer_list>

namespace platform::headless {

namespace {

struct ScanEntry {
    uint16_t vk;
    uint8_t scan;
    bool extended;
};

// A scan code alone does not name a key: 0x21 and 0x69 share 0x49 and differ only in the extended
// flag. Keep both values right when adding an entry. Digits and letters need none here, since
// ScanCodeOf returns before it reaches this table for them.
constexpr ScanEntry kScanCodes[] = {
    {0x08, 0x0E, false},
    {0x09, 0x0F, false},
    {0x0D, 0x1C, false},
    {0x10, 0x2A, false},
    {0x11, 0x1D, false},
    {0x12, 0x38, false},
    {0x13, 0x45, false},
    {0x14, 0x3A, false},
    {0x1B, 0x01, false},
    {0x20, 0x39, false},
    {0x21, 0x49, true},
    {0x22, 0x51, true},
    {0x23, 0x4F, true},
    {0x24, 0x47, true},
    {0x25, 0x4B, true},
    {0x26, 0x48, true},
    {0x27, 0x4D, true},
    {0x28, 0x50, true},
    {0x2C, 0x37, true},
    {0x2D, 0x52, true},
    {0x2E, 0x53, true},
    {0x60, 0x52, false},
    {0x61, 0x4F, false},
    {0x62, 0x50, false},
    {0x63, 0x51, false},
    {0x64, 0x4B, false},
    {0x65, 0x4C, false},
    {0x66, 0x4D, false},
    {0x67, 0x47, false},
    {0x68, 0x48, false},
    {0x69, 0x49, false},
    {0x6A, 0x37, false},
    {0x6B, 0x4E, false},
    {0x6D, 0x4A, false},
    {0x6E, 0x53, false},
    {0x6F, 0x35, true},
    {0x70, 0x3B, false},
    {0x71, 0x3C, false},
    {0x72, 0x3D, false},
    {0x73, 0x3E, false},
    {0x74, 0x3F, false},
    {0x75, 0x40, false},
    {0x76, 0x41, false},
    {0x77, 0x42, false},
    {0x78, 0x43, false},
    {0x79, 0x44, false},
    {0x7A, 0x57, false},
    {0x7B, 0x58, false},
    {0x90, 0x45, true},
    {0x91, 0x46, false},
    // German layout: Ü Ö Ä ß ´ # + , - . < ^
    {0xBA, 0x1A, false},
    {0xC0, 0x27, false},
    {0xDE, 0x28, false},
    {0xDB, 0x0C, false},
    {0xDD, 0x0D, false},
    {0xBF, 0x2B, false},
    {0xBB, 0x1B, false},
    {0xBC, 0x33, false},
    {0xBD, 0x35, false},
    {0xBE, 0x34, false},
    {0xE2, 0x56, false},
    {0xDC, 0x29, false},
};

// Letter rows of the German keyboard, by scan code from 0x10 (QWERTZ).
constexpr const char* kRowQ = "QWERTZUIOP";  // 0x10..0x19
constexpr const char* kRowA = "ASDFGHJKL";   // 0x1E..0x26
constexpr const char* kRowY = "YXCVBNM";     // 0x2C..0x32

// Here vk is the unshifted key, so two characters on one key share it and differ in shift, as '+'
// and '*' do with 0xBB.
struct CharEntry {
    uint8_t ch;
    uint16_t vk;
    bool shift;
};

// Characters that are not letters or digits, as typed on a German keyboard.
constexpr CharEntry kCharacters[] = {
    {' ', 0x20, false},  {'\r', 0x0D, false}, {'\t', 0x09, false}, {'\b', 0x08, false},
    {0xFC, 0xBA, false}, {0xDC, 0xBA, true},  {0xF6, 0xC0, false}, {0xD6, 0xC0, true},
    {0xE4, 0xDE, false}, {0xC4, 0xDE, true},  {0xDF, 0xDB, false}, {'?', 0xDB, true},
    {0xB4, 0xDD, false}, {'`', 0xDD, true},   {'#', 0xBF, false},  {'\'', 0xBF, true},
    {'+', 0xBB, false},  {'*', 0xBB, true},   {',', 0xBC, false},  {';', 0xBC, true},
    {'-', 0xBD, false},  {'_', 0xBD, true},   {'.', 0xBE, false},  {':', 0xBE, true},
    {'<', 0xE2, false},  {'>', 0xE2, true},   {'^', 0xDC, false},  {'!', '1', true},
    {'"', '2', true},    {0xA7, '3', true},   {'$', '4', true},    {'%', '5', true},
    {'&', '6', true},    {'/', '7', true},    {'(', '8', true},    {')', '9', true},
    {'=', '0', true},
};

}  // namespace

// Both outputs are set first, so a key that no branch finds leaves 0 and false behind.
void ScanCodeOf(uint16_t vk, uint8_t& scanCode, bool& extended) {
    scanCode = 0;
    extended = false;
    if (vk >= '1' && vk <= '9') {
        scanCode = static_cast<uint8_t>(0x02 + (vk - '1'));
        return;
    }
    // The key '0' lies to the right of '9', so its code follows 0x0A instead of preceding that of
    // '1'.
    if (vk == '0') {
        scanCode = 0x0B;
        return;
    }
    if (vk >= 'A' && vk <= 'Z') {
        struct Row {
            const char* keys;
            int firstScan;
        };
        for (const Row& row : {Row{kRowQ, 0x10}, Row{kRowA, 0x1E}, Row{kRowY, 0x2C}}) {
            // The position in the row is the distance from its first scan code: 'Z' is at index 5
            // of kRowQ, giving 0x10 + 5 = 0x15. The three rows together hold all 26 letters.
            if (const char* p = std::strchr(row.keys, vk)) {
                scanCode = static_cast<uint8_t>(row.firstScan + (p - row.keys));
                return;
            }
        }
        return;
    }
    for (const ScanEntry& e : kScanCodes) {
        if (e.vk == vk) {
            scanCode = e.scan;
            extended = e.extended;
            return;
        }
    }
}

// Letters and digits have virtual key codes equal to their uppercase ASCII codes, so 'a' becomes
// 'A' without Shift. The fallback returns the same pair as '<', so a caller cannot tell the two
// apart from the result.
TypedKey KeyForCharacter(uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return {static_cast<uint16_t>(ch - 'a' + 'A'), false};
    if (ch >= 'A' && ch <= 'Z') return {ch, true};
    if (ch >= '0' && ch <= '9') return {ch, false};
    for (const CharEntry& e : kCharacters)
        if (e.ch == ch) return {e.vk, e.shift};
    // No key of its own: it arrives as text on the OEM key beside the left Shift.
    return {0xE2, false};
}

}  // namespace platform::headless
