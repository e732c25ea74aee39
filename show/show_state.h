// The picture show's state: one record per process, read and written by the
// show's life cycle, the starfield, the logo, the banner and the sound step.
// The counts of the show's resources and its timer are named here once.
#pragma once

#include "platform/windows.h"

// The logo frames BILD1..BILD30, the banners TEXT1..TEXT3 and the sounds WAVE1..WAVE5.
const WORD LogoFrameCount = 30;
const WORD BannerCount = 3;
const WORD SoundCount = 5;

// The show's timer: its id, and its interval in milliseconds.
const UINT ShowTimerId = 200;
const UINT ShowTimerInterval = 50;

const WORD StarTableSize = 800;
const WORD FixedStarCount = 100;
const int16_t FixedMaxLogoSpeed = 5;
// Where the logo stands until the first tick places it: off the screen, so
// that the star step of the first tick finds no logo in its way.
const int16_t LogoOffScreen = 10000;

// Star i: its place in its plane relative to the centre (as seen at depth
// 100) and its depth, 100 at start and falling towards 0.
struct StarTable {
    LONG x[StarTableSize];
    LONG y[StarTableSize];
    LONG z[StarTableSize];
};

struct ShowStateRecord {
    WORD screenWidth = 0;
    WORD screenHeight = 0;
    WORD centreX = 0;
    WORD centreY = 0;
    HDC showDC = {};
    HPALETTE showPalette = {};
    HPALETTE previousPalette = {};
    WORD timerId = 0;  // 0: no timer runs
    // Indexed by resource number; element 0 is unused.
    HGLOBAL frameHandles[LogoFrameCount + 1] = {};
    HGLOBAL textHandles[BannerCount + 1] = {};
    int16_t textWidths[BannerCount + 1] = {};
    HGLOBAL waveHandles[SoundCount + 1] = {};
    LPCSTR waveData[SoundCount + 1] = {};  // locked sound images, null where absent
    int16_t logoWidth = 0;
    int16_t logoHeight = 0;
    int16_t logoX = LogoOffScreen;  // top-left corner of the logo
    int16_t logoY = LogoOffScreen;
    BOOL firstTickDone = FALSE;

    // The starfield: only the first starCount stars are animated.
    StarTable stars = {};
    WORD starCount = FixedStarCount;
    WORD starSpeedLevel = 0;
    WORD targetStarSpeed = 0;  // (starSpeedLevel + 1) * 10, set at creation
    WORD starSpeed = 0;        // ramps towards targetStarSpeed, one unit per star

    // The logo's motion.
    WORD logoFrame = 0;  // 1..LogoFrameCount, the frame drawn this tick
    int16_t logoVX = 0;  // pixels per tick, positive to the right
    int16_t logoVY = 0;  // pixels per tick, positive downwards
    int16_t maxLogoSpeed = FixedMaxLogoSpeed;
    int16_t boundX = 0;  // screen size, read at every tick
    int16_t boundY = 0;

    // The banner.
    BOOL bannerActive = FALSE;
    WORD bannerIndex = 0;  // 1..BannerCount: TEXT1..TEXT3
    int16_t bannerY = 0;   // top edge
    int16_t bannerVY = 0;  // -2 rising, +2 sinking
};
extern ShowStateRecord ShowState;

// For tests: the show's record and the random seed back to their start values.
void ResetShowState();
