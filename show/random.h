// The show's pseudo-random numbers: a linear congruential generator whose
// results are bits 16 to 30 of the seed.
#pragma once

#include "platform/windows.h"

extern DWORD RandomSeed;  // 1 at start

// For tests: the seed the process starts with.
void ResetRandom();
void SeedRandom(WORD seed);
// 0 to 32767.
WORD NextRandom();
