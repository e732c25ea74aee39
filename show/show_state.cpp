#include "show/show_state.h"

#include "show/banner.h"
#include "show/logo.h"
#include "show/random.h"
#include "show/starfield.h"

ShowStateRecord ShowState = {
    .logoX = LogoOffScreen,
    .logoY = LogoOffScreen,
};

void ResetShowState() {
    ShowState = ShowStateRecord{};
    ShowState.logoX = LogoOffScreen;
    ShowState.logoY = LogoOffScreen;
    ResetStarfield();
    ResetLogo();
    ResetBanner();
    ResetRandom();
}
