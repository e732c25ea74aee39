/*
 * Takes the show down when its window goes: the timer stops first, so no further tick is produced,
 * and the device context is given back last, once nothing needs it.
 */
#include "show/show_lifecycle.h"
#include "show/show_state.h"

void EndShow(HWND window) {
    if (ShowState.timerId != 0) KillTimer(window, 200);
    if (!ShowState.firstTickDone) return;

    // The old palette goes back in first, because a palette must not be deleted while a device
    // context has it selected.
    SelectPalette(ShowState.showDC, ShowState.previousPalette, FALSE);
    for (WORD n = 1; n <= 30; ++n) FreeResource(ShowState.frameHandles[n]);
    for (WORD n = 1; n <= 3; ++n) FreeResource(ShowState.textHandles[n]);

    // Sounds play out of the locked resource memory: stop before releasing it.
    sndPlaySound(nullptr, 0);
    for (WORD n = 1; n <= 5; ++n) {
        if (ShowState.waveData[n] != nullptr) GlobalUnlock(ShowState.waveHandles[n]);
        if (ShowState.waveHandles[n] != 0) FreeResource(ShowState.waveHandles[n]);
    }

    DeleteObject(ShowState.showPalette);
    ReleaseDC(window, ShowState.showDC);
}
