// The saver window's procedure: the picture show's life, then the base
// behaviour of the saver window for every message.
#include "resources/exports.h"
#include "shell/dismissal.h"
#include "show/animate_tick.h"
#include "show/random.h"
#include "show/show_lifecycle.h"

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
