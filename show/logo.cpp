/*
 * Moves the logo one step per tick, draws the next frame and sometimes starts the banner by
 * setting the banner's globals. StartLogo has to run before the first StepLogo, which reads the
 * screen size before it tests any edge.
 */
#include "show/logo.h"

#include "dib/packed_dib.h"
#include "show/banner.h"
#include "show/random.h"
#include "show/show_state.h"

static const int16_t FixedMaxLogoSpeed = 5;

WORD logoFrame = 0;
int16_t logoVX = 0;
int16_t logoVY = 0;
int16_t maxLogoSpeed = FixedMaxLogoSpeed;
int16_t boundX = 0;
int16_t boundY = 0;

void ResetLogo() {
    logoFrame = 0;
    logoVX = logoVY = 0;
    maxLogoSpeed = FixedMaxLogoSpeed;
    boundX = boundY = 0;
}

namespace {

void ReenterVertically() {
    // With a top speed of 5 this gives 1 to 4, so the logo never stands still vertically. A top
    // speed of 1 would divide by zero.
    logoVY = static_cast<int16_t>(NextRandom() % (maxLogoSpeed - 1) + 1);
    if (NextRandom() & 1) logoVY = static_cast<int16_t>(-logoVY);
    if (logoVY > 0) ShowState.logoY = static_cast<int16_t>(-ShowState.logoHeight);
    if (logoVY < 0) ShowState.logoY = boundY;
}

void ReenterHorizontally() {
    logoVX = static_cast<int16_t>(NextRandom() % maxLogoSpeed + 1);
    if (NextRandom() & 1) logoVX = static_cast<int16_t>(-logoVX);
    if (logoVX > 0) ShowState.logoX = static_cast<int16_t>(-ShowState.logoWidth);
    if (logoVX < 0) ShowState.logoX = boundX;
}

// A banner comes up now and then as the logo rises through a line above the middle.
void MaybeStartBanner() {
    // Only an exact hit counts: on a screen 480 high logoY must be 140, and a logo rising 3 at a
    // time can step over it.
    if (static_cast<int16_t>(boundY / 2 - ShowState.logoY) != 100) return;
    if (logoVY >= 0) return;
    if (bannerActive) return;
    if (NextRandom() % 2 != 0) return;
    bannerActive = TRUE;
    bannerIndex = static_cast<WORD>(NextRandom() % 3 + 1);
    bannerY = static_cast<int16_t>(boundY - 100);
    bannerVY = -2;
}

}  // namespace

void StartLogo() {
    logoFrame = 1;
    logoVX = maxLogoSpeed;
    logoVY = maxLogoSpeed;
    ShowState.logoX = 0;
    ShowState.logoY = 0;
}

void StepLogo() {
    boundX = GetSystemMetrics(SM_CXSCREEN);
    boundY = GetSystemMetrics(SM_CYSCREEN);

    logoFrame = static_cast<WORD>(logoFrame + 1);
    if (logoFrame > 30) logoFrame = 1;

    ShowState.logoX = static_cast<int16_t>(ShowState.logoX + logoVX);
    ShowState.logoY = static_cast<int16_t>(ShowState.logoY + logoVY);

    // Each axis is tested alone, so leaving at the bottom gives a new vertical speed and keeps the
    // horizontal one.
    if (ShowState.logoY > boundY || ShowState.logoY < -ShowState.logoHeight) ReenterVertically();
    if (ShowState.logoX > boundX || ShowState.logoX < -ShowState.logoWidth) ReenterHorizontally();

    MaybeStartBanner();

    DrawDIB(ShowState.showDC, ShowState.frameHandles[logoFrame], ShowState.showPalette,
            ShowState.logoX, ShowState.logoY);
}
