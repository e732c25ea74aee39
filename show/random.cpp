/*
 * Steps one shared seed, so equal seeds give equal sequences.
 */
#include "show/random.h"

static const DWORD StartSeed = 1;

DWORD RandomSeed = StartSeed;

void ResetRandom() { RandomSeed = StartSeed; }

void SeedRandom(WORD seed) { RandomSeed = seed; }

WORD NextRandom() {
    // From seed 1 the sum is 2745024, and the result is 41.
    RandomSeed = RandomSeed * 214013u + 2531011u;
    return static_cast<WORD>((RandomSeed >> 16) & 0x7FFF);
}
