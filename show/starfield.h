// The starfield: stars fly out of the screen centre towards the viewer,
// drawn as small white squares, erased and redrawn every tick. The stars and
// their speeds are fields of ShowState.
#pragma once

#include "platform/windows.h"

// Star i at a random pixel of the screen, at full depth.
void ResetStar(WORD i);
// Erases, moves and draws every animated star; leaves the logo's rectangle alone.
void StepStars();
