/*
 * Moves and draws the logo and the text banner, with their whole motion kept in ShowState.
 * StartLogo sets the start values, then each tick calls StepLogo and after it StepBanner. StepLogo
 * refreshes the screen bounds that both use and may start a banner, which StepBanner then moves in
 * the same tick.
 */
#include "show/logo_banner.h"

#include "dib/packed_dib.h"
#include "show/random.h"
#include "show/show_state.h"

namespace {

void ReenterVertically() {
    // The remainder by 4 plus 1 gives 1 to 4 at the top speed of 5, never 0, so the logo cannot
    // hang outside the screen. The top speed must stay above 1, or this divides by zero.
    ShowState.logoVY = static_cast<int16_t>(NextRandom() % (ShowState.maxLogoSpeed - 1) + 1);
    if (NextRandom() & 1) ShowState.logoVY = static_cast<int16_t>(-ShowState.logoVY);
    // The new direction picks the edge: a logo moving down starts just above the screen, one
    // moving up at the bottom edge.
    if (ShowState.logoVY > 0) ShowState.logoY = static_cast<int16_t>(-ShowState.logoHeight);
    if (ShowState.logoVY < 0) ShowState.logoY = ShowState.boundY;
}

void ReenterHorizontally() {
    ShowState.logoVX = static_cast<int16_t>(NextRandom() % ShowState.maxLogoSpeed + 1);
    if (NextRandom() & 1) ShowState.logoVX = static_cast<int16_t>(-ShowState.logoVX);
    if (ShowState.logoVX > 0) ShowState.logoX = static_cast<int16_t>(-ShowState.logoWidth);
    if (ShowState.logoVX < 0) ShowState.logoX = ShowState.boundX;
}

// A banner comes up now and then as the logo rises through a line above the middle.
void MaybeStartBanner() {
    if (static_cast<int16_t>(ShowState.boundY / 2 - ShowState.logoY) != 100) return;
    if (ShowState.logoVY >= 0) return;
    if (ShowState.bannerActive) return;
    if (NextRandom() % 2 != 0) return;
    ShowState.bannerActive = TRUE;
    ShowState.bannerIndex = static_cast<WORD>(NextRandom() % BannerCount + 1);
    ShowState.bannerY = static_cast<int16_t>(ShowState.boundY - 100);
    ShowState.bannerVY = -2;
}

}  // namespace

void StartLogo() {
    // StepLogo runs right after this in the first tick, so the first picture drawn is frame 2 at
    // position 5, 5.
    ShowState.logoFrame = 1;
    ShowState.logoVX = ShowState.maxLogoSpeed;
    ShowState.logoVY = ShowState.maxLogoSpeed;
    ShowState.logoX = 0;
    ShowState.logoY = 0;
}

void StepLogo() {
    ShowState.boundX = GetSystemMetrics(SM_CXSCREEN);
    ShowState.boundY = GetSystemMetrics(SM_CYSCREEN);

    ShowState.logoFrame = static_cast<WORD>(ShowState.logoFrame + 1);
    if (ShowState.logoFrame > LogoFrameCount) ShowState.logoFrame = 1;

    ShowState.logoX = static_cast<int16_t>(ShowState.logoX + ShowState.logoVX);
    ShowState.logoY = static_cast<int16_t>(ShowState.logoY + ShowState.logoVY);

    if (ShowState.logoY > ShowState.boundY || ShowState.logoY < -ShowState.logoHeight)
        ReenterVertically();
    if (ShowState.logoX > ShowState.boundX || ShowState.logoX < -ShowState.logoWidth)
        ReenterHorizontally();

    MaybeStartBanner();

    DrawDIB(ShowState.showDC, ShowState.frameHandles[ShowState.logoFrame], ShowState.showPalette,
            ShowState.logoX, ShowState.logoY);
}

void StepBanner() {
    if (!ShowState.bannerActive) return;
    ShowState.bannerY = static_cast<int16_t>(ShowState.bannerY + ShowState.bannerVY);
    // On a screen 480 high the banner starts at 380, rises by 2 and turns at 238, the first value
    // below 240. It then sinks until 482 ends it.
    if (ShowState.bannerY < ShowState.boundY - 240) ShowState.bannerVY = 2;
    // Drawn once more below the screen, so that its last trail is covered.
    if (ShowState.bannerY > ShowState.boundY) ShowState.bannerActive = FALSE;
    const int16_t left = static_cast<int16_t>(ShowState.boundX / 2 -
                                              ShowState.textWidths[ShowState.bannerIndex] / 2);
    DrawDIB(ShowState.showDC, ShowState.textHandles[ShowState.bannerIndex], ShowState.showPalette,
            left, ShowState.bannerY);
}
