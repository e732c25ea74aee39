// The saver window's procedure: the picture show's life, then the base
// behaviour of the saver window for every message.
#include "resources/exports.h"
#include "shell/dismissal.h"
#include "show/logo_banner.h"
#include "show/random.h"
#include "show/show_lifecycle.h"
#include "show/show_state.h"
#include "show/sound_step.h"
#include "show/starfield.h"

namespace {

// One step of the show, run for every WM_TIMER.
void AnimateTick() {
    // The stars go first: they test against where the logo stood last tick.
    StepStars();
    if (!ShowState.firstTickDone) StartLogo();
    ShowState.firstTickDone = TRUE;
    StepLogo();
    StepBanner();
    StepSound();
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The random numbers of a tick depend on the millisecond it is handled at.
    SeedRandom(LOWORD(GetTickCount()));
    switch (message) {
    case WM_CREATE:
        StartShow(window);
        break;
    case WM_TIMER:
        AnimateTick();  // whatever the timer id; the posted first tick carries 0
        break;
    case WM_DESTROY:
        EndShow(window);
        break;
    }
    return SaverDefaultProc(window, message, wParam, lParam);
}
