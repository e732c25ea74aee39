/*
 * Moves the text banner by its speed at each step and draws it centred, after the logo code has
 * started it through the same globals.
 */
#include "show/banner.h"

#include "dib/packed_dib.h"
#include "show/logo.h"
#include "show/show_state.h"

BOOL bannerActive = FALSE;
WORD bannerIndex = 0;
int16_t bannerY = 0;
int16_t bannerVY = 0;

void ResetBanner() {
    bannerActive = FALSE;
    bannerIndex = 0;
    bannerY = bannerVY = 0;
}

void StepBanner() {
    if (!bannerActive) return;
    bannerY = static_cast<int16_t>(bannerY + bannerVY);
    // On a screen 480 high the banner starts at 380 and turns at 238.
    if (bannerY < boundY - 240) bannerVY = 2;
    // Drawn once more below the screen, so that its last trail is covered.
    if (bannerY > boundY) bannerActive = FALSE;
    const int16_t left = static_cast<int16_t>(boundX / 2 - ShowState.textWidths[bannerIndex] / 2);
    DrawDIB(ShowState.showDC, ShowState.textHandles[bannerIndex], ShowState.showPalette, left,
            bannerY);
}
