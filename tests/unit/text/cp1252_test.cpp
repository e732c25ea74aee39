/*
 * Checks the conversion between cp1252 and UTF-8 in both directions, and the stricter conversion
 * of a single key's text. Whole strings replace what cp1252 cannot hold with question marks, while
 * key text yields a special marker byte instead. The tables spell every non-ASCII character as
 * byte escapes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp1252.h"

namespace {

TEST(Cp1252Test, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Byte 0 is left out. The loop does include the bytes to which cp1252 assigns no character,
    // such as 0x81, so these too must come back unchanged.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(platform::AnsiFromUtf8(platform::Utf8FromAnsi(all)), all);
}

TEST(Cp1252Test, KnownCharacters) {
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xDFen" would read the "e" as part of the number.
    const struct {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"Kennwort", "Kennwort"},
        {"\xC4nderung", "\xC3\x84nderung"},
        {"Schlie\xDF"
         "en",
         "Schlie\xC3\x9F"
         "en"},
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x9F", "\xC5\xB8"},      // Y diaeresis
        {"\xB4", "\xC2\xB4"},      // acute accent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(platform::Utf8FromAnsi(c.ansi), c.utf8);
        EXPECT_EQ(platform::AnsiFromUtf8(c.utf8), c.ansi);
    }
}

TEST(Cp1252Test, BadOrUnmappableUtf8BecomesQuestionMarks) {
    // The number of marks depends on the kind of error. A well-formed four-byte emoji gives one
    // mark and so does an encoded surrogate of three bytes, but the overlong "\xC0\xAF" gives one
    // for each byte. A broken lead byte does not swallow the ASCII letter after it.
    const struct {
        const char* what;
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"character outside cp1252",
         "a\xE2\x88\x9E"
         "b",
         "a?b"},  // infinity
        {"emoji", "\xF0\x9F\x98\x80", "?"},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"cut-off sequence", "a\xC3", "a?"},
        {"lead byte followed by ASCII",
         "\xC3"
         "a",
         "?a"},
        {"overlong form of '/'", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::AnsiFromUtf8(c.utf8), c.ansi);
    }
}

}  // namespace

namespace {

// A key's text becomes one cp1252 byte, or the mark that it cannot be one:
// a question mark in its place would be a password silently changed.
TEST(Cp1252Test, TypedTextIsOneCharacterOrMarkedUnmappable) {
    // Empty text gives 0, which is distinct from the marker, and a typed question mark stays an
    // ordinary character. More than one character is refused as a whole, not cut to the first.
    const struct {
        const char* what;
        std::string utf8;
        uint8_t ansi;
    } cases[] = {
        {"no text", "", 0},
        {"letter", "a", 'a'},
        {"control character", "\r", '\r'},
        {"umlaut", "\xC3\xA4", 0xE4},
        {"sharp s", "\xC3\x9F", 0xDF},
        {"euro sign", "\xE2\x82\xAC", 0x80},
        {"question mark itself", "?", '?'},
        {"outside cp1252", "\xC5\x82", platform::kUnmappableAnsi},  // l with stroke
        {"emoji", "\xF0\x9F\x98\x80", platform::kUnmappableAnsi},
        {"two characters", "ab", platform::kUnmappableAnsi},
        {"invalid", "\xC3", platform::kUnmappableAnsi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::TypedAnsiFromUtf8(c.utf8), c.ansi);
    }
    // The marker has to be a byte without a cp1252 character, or a real key could be mistaken for
    // an unmappable one.
    EXPECT_TRUE(platform::IsUndefinedAnsi(platform::kUnmappableAnsi));
}

}  // namespace
