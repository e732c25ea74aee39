#include "show/show_state.h"

#include "show/banner.h"
#include "show/logo.h"
#include "show/random.h"
#include "show/starfield.h"

ShowStateRecord ShowState = {
    .logoX = LogoOffScreen,
    .logoY = LogoOffScreen,
};

void ResetShowState()
{
    ShowState = ShowStateRecord{};
    ShowState.logoX = LogoOffScreen;
    ShowState.logoY = LogoOffScreen;
    for (WORD i = 0; i < StarTableSize; ++i)
        StarX[i] = StarY[i] = StarZ[i] = 0;
    starCount = 100;
    starSpeedLevel = 0;
    targetStarSpeed = 0;
    starSpeed = 0;
    logoFrame = 0;
    logoVX = logoVY = 0;
    maxLogoSpeed = 5;
    boundX = boundY = 0;
    bannerActive = FALSE;
    bannerIndex = 0;
    bannerY = bannerVY = 0;
    RandomSeed = 1;
}
