// The picture show's state: one record per process, read by the starfield,
// the logo, the banner and the sound step.
#pragma once

#include "platform/windows.h"

struct ShowStateRecord {
    WORD screenWidth;
    WORD screenHeight;
    WORD centreX;
    WORD centreY;
    HDC showDC;
    HPALETTE showPalette;
    HPALETTE previousPalette;
    WORD timerId;  // 0: no timer runs
    // Indexed by resource number; element 0 is unused.
    HGLOBAL frameHandles[31];  // BILD1..BILD30
    HGLOBAL textHandles[4];    // TEXT1..TEXT3
    int16_t textWidths[4];
    HGLOBAL waveHandles[6];  // WAVE1..WAVE5
    LPCSTR waveData[6];      // locked sound images, null where absent
    int16_t logoWidth;
    int16_t logoHeight;
    int16_t logoX;  // off the screen until the first tick places the logo
    int16_t logoY;
    BOOL firstTickDone;
};
extern ShowStateRecord ShowState;

const int16_t LogoOffScreen = 10000;

// For tests: the show's record, stars, logo and banner back to their start values.
void ResetShowState();
