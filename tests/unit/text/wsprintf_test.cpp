/*
 * Checks `wsprintf` with 16-bit integer rules: without the `l` modifier a number is cut to 16 bits
 * before it is printed. A table pairs each expected text with a callable that makes the call, and
 * one loop checks both the text and the returned length. A separate test covers the limit on the
 * output size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/kernel.h"

namespace {

// Wrapping the call in a function lets cases with different argument types and counts share one
// table.
struct FormatCase {
    const char* expected;
    std::function<int16_t(char*)> format;
};

TEST(WsprintfTest, Conversions) {
    // Without `l`, 70000 prints as 70000 - 65536 = 4464, and 65535 read as a signed value is -1.
    // The sign counts towards the width, so -42 in "%05d" becomes "-0042". A lone percent sign at
    // the end of the format is printed as it is.
    const FormatCase cases[] = {
        {"0", [](char* b) { return wsprintf(b, "%u", 0u); }},
        {"1", [](char* b) { return wsprintf(b, "%u", 1u); }},
        {"65535", [](char* b) { return wsprintf(b, "%u", 65535u); }},
        {"4464", [](char* b) { return wsprintf(b, "%u", 70000u); }},  // 16 bits without l
        {"70000", [](char* b) { return wsprintf(b, "%lu", 70000u); }},
        {"-5", [](char* b) { return wsprintf(b, "%d", -5); }},
        {"-1", [](char* b) { return wsprintf(b, "%i", 65535); }},
        {"-70000", [](char* b) { return wsprintf(b, "%ld", -70000); }},
        {"00042", [](char* b) { return wsprintf(b, "%05d", 42); }},
        {"-0042", [](char* b) { return wsprintf(b, "%05d", -42); }},
        {"   42", [](char* b) { return wsprintf(b, "%5u", 42u); }},
        {"42   |", [](char* b) { return wsprintf(b, "%-5u|", 42u); }},
        {"ff FF 00FF", [](char* b) { return wsprintf(b, "%x %X %04X", 255u, 255u, 255u); }},
        {"1a2b3c4d", [](char* b) { return wsprintf(b, "%lx", 0x1A2B3C4Du); }},
        {"BILD12", [](char* b) { return wsprintf(b, "BILD%u", 12u); }},
        {"[  ab]", [](char* b) { return wsprintf(b, "[%4s]", "ab"); }},
        {"abc", [](char* b) { return wsprintf(b, "%.3s", "abcdef"); }},
        {"x=\xE4", [](char* b) { return wsprintf(b, "x=%c", 0xE4); }},
        {"100%", [](char* b) { return wsprintf(b, "%u%%", 100u); }},
        {"a%", [](char* b) { return wsprintf(b, "a%"); }},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        char buffer[64];
        int16_t length = c.format(buffer);
        EXPECT_STREQ(buffer, c.expected);
        // The returned length leaves out the terminating null.
        EXPECT_EQ(length, static_cast<int16_t>(std::string(c.expected).size()));
    }
}

TEST(WsprintfTest, OutputStopsAt1024Bytes) {
    std::string longText(3000, 'q');
    char buffer[2048];
    // A guard byte just past the limit. The 1024 bytes include the terminating null, so 1023
    // characters fill indexes 0 to 1022 and the null goes to index 1023.
    buffer[1024] = 'z';
    EXPECT_EQ(wsprintf(buffer, "%s%s", longText.c_str(), "tail"), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'q'));
    EXPECT_EQ(buffer[1024], 'z');
}

}  // namespace
