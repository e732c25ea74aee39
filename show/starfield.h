// The starfield: stars fly out of the screen centre towards the viewer,
// drawn as small white squares, erased and redrawn every tick.
#pragma once

#include "platform/windows.h"

const WORD StarTableSize = 800;

// Star i: place in its plane relative to the centre (as seen at depth 100)
// and its depth, 100 at start and falling towards 0.
extern LONG StarX[StarTableSize];
extern LONG StarY[StarTableSize];
extern LONG StarZ[StarTableSize];

extern WORD starCount;        // 100
extern WORD starSpeedLevel;   // 0
extern WORD targetStarSpeed;  // (starSpeedLevel + 1) * 10, set at creation
extern WORD starSpeed;        // ramps towards targetStarSpeed, one unit per star

// For tests: the stars and their speeds as the process starts with them.
void ResetStarfield();
// Star i at a random pixel of the screen, at full depth.
void ResetStar(WORD i);
// Erases, moves and draws every animated star; leaves the logo's rectangle alone.
void StepStars();
