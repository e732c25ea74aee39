/*
 * Checks NextRandom after SeedRandom in three ways: known opening values for seed 1, an identical
 * run after the same seed is set again, and 10,000 draws that fit in 15 bits.
 */
#include <gtest/gtest.h>

#include "show/random.h"

namespace {

TEST(Random, SeedOneGivesTheClassicSequence) {
    SeedRandom(1);
    const WORD expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (WORD value : expected) EXPECT_EQ(NextRandom(), value);
}

TEST(Random, ASeedStartsTheSameSequenceEveryTime) {
    SeedRandom(0xBEEF);
    const WORD first = NextRandom();
    const WORD second = NextRandom();
    SeedRandom(0xBEEF);
    EXPECT_EQ(NextRandom(), first);
    EXPECT_EQ(NextRandom(), second);
}

TEST(Random, ValuesStayBelow32768) {
    SeedRandom(0xFFFF);
    for (int i = 0; i < 10000; ++i) ASSERT_LE(NextRandom(), 32767);
}

}  // namespace
