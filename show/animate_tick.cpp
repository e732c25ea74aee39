#include "show/animate_tick.h"

#include "show/banner.h"
#include "show/logo.h"
#include "show/show_state.h"
#include "show/sound_step.h"
#include "show/starfield.h"

void AnimateTick() {
    // The stars go first: they test against where the logo stood last tick.
    StepStars();
    if (!ShowState.firstTickDone) StartLogo();
    ShowState.firstTickDone = TRUE;
    StepLogo();
    StepBanner();
    StepSound();
}
