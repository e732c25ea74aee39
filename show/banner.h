// The text banner: rises from near the bottom edge and sinks back out.
#pragma once

#include "platform/windows.h"

extern BOOL bannerActive;
extern WORD bannerIndex;  // 1..3: TEXT1..TEXT3
extern int16_t bannerY;   // top edge
extern int16_t bannerVY;  // -2 rising, +2 sinking

// For tests: no banner, as the process starts.
void ResetBanner();
// Moves and draws the banner while one is on its way.
void StepBanner();
