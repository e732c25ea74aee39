// The stored form of passwords. The expected bytes below are worked out by
// hand from the rules with the edge value 0x6B.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "settings/scrambler.h"

namespace {

std::string Scrambled(std::string text) {
    ScramblePassword(text.data());
    return text;
}

struct StepCase {
    BYTE result;    // what byte ^ mix gives
    bool accepted;  // whether a step may produce it
};

// The edges of every range of the table of accepted bytes.
const StepCase StepCases[] = {
    {0x00, false}, {0x1F, false}, {0x20, false}, {0x21, true}, {0x3C, true},  {0x3D, false},
    {0x3E, true},  {0x5A, true},  {0x5B, false}, {0x5C, true}, {0x5D, false}, {0x5E, true},
    {0x7E, true},  {0x7F, false}, {0x90, false}, {0x91, true}, {0x92, true},  {0x93, false},
    {0x9F, false}, {0xA0, true},  {0xFF, true},
};

TEST(Scrambler, StepChangesTheByteOnlyToAnAcceptedValue) {
    for (const StepCase& c : StepCases) {
        for (WORD mix : {0x55, 0x3355}) {  // the high byte of the mix plays no part
            BYTE start = (BYTE)(c.result ^ 0x55);
            BYTE work = start;
            EXPECT_EQ(ScrambleStep(&work, mix), c.accepted ? 1 : 0) << std::hex << (int)c.result;
            EXPECT_EQ(work, c.accepted ? c.result : start) << std::hex << (int)c.result;
        }
    }
}

struct ScrambleCase {
    const char* typed;
    const char* stored;
};

const ScrambleCase ScrambleCases[] = {
    {"", ""},
    // One character: a step with the length 1, then the edge value.
    {"A", "+"},        // 41 ^ 01 = 40, ^ 6B = 2B
    {"a", "+"},        // small letters are made capitals first
    {"!", "J"},        // 21 ^ 01 = 20 refused, so 21 ^ 6B = 4A
    {"W", "V"},        // 57 ^ 01 = 56, ^ 6B = 3D "=" refused: stays 56
    {"\xE4", "\xAE"},  // ä becomes Ä (C4) ^ 01 = C5, ^ 6B = AE
    // Three characters, both passes. Forward: 29 69 2B, each neighbour read
    // as just written; backward from the end: 43, then 28, then at 0
    // 29 ^ 03 = 2A, ^ 00 = 2A, ^ 28 = 02 refused: 2A.
    {"ABC", "*(C"},
    {"abc", "*(C"},
    {"aBc", "*(C"},
};

TEST(Scrambler, StoredFormsOfKnownPasswords) {
    for (const ScrambleCase& c : ScrambleCases)
        EXPECT_EQ(Scrambled(c.typed), c.stored) << "typed \"" << c.typed << "\"";
}

TEST(Scrambler, InPlaceLeavesTheLetterCaseToItsCaller) {
    std::string small = "a";
    ScrambleInPlace(small.data());
    EXPECT_EQ(small, "`");  // 61 ^ 01 = 60, ^ 6B = 0B refused: stays 60
}

TEST(Scrambler, AccentedCapitalsFoldLikePlainOnes) {
    EXPECT_EQ(Scrambled("\xE4\xF6\xFC"
                        "abc"),
              Scrambled("\xC4\xD6\xDC"
                        "ABC"));
    EXPECT_EQ(Scrambled("stra\xDF"
                        "e"),
              Scrambled("STRA\xDF"
                        "E"));
    EXPECT_NE(Scrambled("ABC"), Scrambled("ABD"));
}

TEST(Scrambler, KeepsTheLengthAndNeverMakesAZeroByte) {
    std::mt19937 random(1993);
    std::uniform_int_distribution<int> anyByte(1, 255);
    for (size_t length : {1u, 2u, 3u, 20u, 255u, 256u, 300u}) {
        for (int round = 0; round < 50; ++round) {
            std::string text;
            for (size_t i = 0; i < length; ++i) text.push_back((char)anyByte(random));
            const std::string before = text;
            ScramblePassword(text.data());
            ASSERT_EQ(text.size(), length);
            EXPECT_EQ(text.find('\0'), std::string::npos) << "length " << length;
            EXPECT_EQ(Scrambled(before), text) << "the same text must give the same form";
        }
    }
}

}  // namespace
