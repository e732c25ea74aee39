/*
 * Checks the ANSI string functions on cp1252 text: case conversion first, then comparison,
 * copying, joining and length. The case tables run through two small helpers that convert a copy,
 * while a separate test covers the in-place and single-character forms of the same calls.
 * Non-ASCII characters are written as byte escapes, so the encoding of the source file does not
 * matter. Comparison results are reduced to their sign before they are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"

namespace {

// Taking the text by value gives the call a writable, null-terminated buffer of its own, so the
// table entries stay unchanged for the check in the other direction.
std::string Upper(std::string text) {
    AnsiUpper(text.data());
    return text;
}
std::string Lower(std::string text) {
    AnsiLower(text.data());
    return text;
}

TEST(AnsiCaseTest, UpperAndLowerFollowCp1252) {
    const struct {
        const char* what;
        std::string small;
        std::string capital;
    } cases[] = {
        {"ASCII letters", "abcxyz", "ABCXYZ"},
        {"umlauts", "\xE4\xF6\xFC", "\xC4\xD6\xDC"},
        {"accented range ends", "\xE0\xFE", "\xC0\xDE"},
        {"s caron, oe, z caron", "\x9A\x9C\x9E", "\x8A\x8C\x8E"},
        {"y diaeresis", "\xFF", "\x9F"},
        {"digits and signs stay", "09@[`{~", "09@[`{~"},
        {"division and multiplication signs stay", "\xF7", "\xF7"},
    };
    // Each pair is checked both ways, so the table can hold only characters that convert back to
    // what they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Upper(c.small), c.capital);
        EXPECT_EQ(Lower(c.capital), c.small);
    }
    // 0xD7 and 0xF7 lie 0x20 apart, just like 0xC4 and 0xE4, so shifting the whole range by 0x20
    // would turn one sign into the other.
    EXPECT_EQ(Upper("\xD7"), "\xD7");  // the multiplication sign is no letter
    EXPECT_EQ(Lower("\xD7"), "\xD7");
    EXPECT_EQ(Upper("\xDF"), "\xDF");  // sharp s has no capital of its own
}

TEST(AnsiCaseTest, UpperWorksInPlaceAndOnASingleCharacter) {
    char text[] = "Kennwort\xE4";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "KENNWORT\xC4");
    // A "pointer" whose upper part is zero carries one character.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{0xFC}))),
              0xDCu);
    // The character travels in the pointer value itself and comes back the same way; there is no
    // string in memory to change.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{'Q'}))),
              uintptr_t{'q'});
}

// Gives -1, 0 or 1, since the tests rely only on the sign of a comparison: for -7 it is 0 - 1 =
// -1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(StringCompareTest, CompareWithAndWithoutCase) {
    // "/S" sorts before "/s" because 0x53 is less than 0x73, and the two are equal once case is
    // ignored. Sharp s is compared as one byte above ASCII and not expanded to "SS".
    const struct {
        const char* a;
        const char* b;
        int exact;
        int ignoringCase;
    } cases[] = {
        {"/s", "/s", 0, 0},
        {"/S", "/s", -1, 0},
        {"s", "/s", 1, 1},
        {"/s 123", "/s", 1, 1},
        {"", "", 0, 0},
        {"", "c", -1, -1},
        {"\xC4rger", "\xE4RGER", -1, 0},
        {"\x8A", "\x9A", -1, 0},
        {"\xDF", "SS", 1, 1},
        {"abc", "abd", -1, -1},
        {"\xE4", "z", 1, 1},  // bytes above 0x7F sort after ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.exact);
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.ignoringCase);
        // Swapping the arguments must flip the sign: "/s 123" against "/s" gives 1, and the
        // reverse gives -1.
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.ignoringCase);
    }
}

TEST(StringCompareTest, CopyConcatenateAndLength) {
    char buffer[32];
    EXPECT_EQ(lstrcpy(buffer, "Screen"), buffer);
    EXPECT_EQ(lstrcat(buffer, "Saver"), buffer);
    EXPECT_STREQ(buffer, "ScreenSaver");
    EXPECT_EQ(lstrlen(buffer), 11);
    // A null pointer counts as an empty string here.
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen(""), 0);
}

}  // namespace
