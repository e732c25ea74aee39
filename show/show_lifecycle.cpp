/*
 * Sets the show up and takes it down again around the life of the saver window. StartShow reads
 * the settings, places the stars, loads the resources into ShowState and then starts the timer,
 * whose ticks draw from that record. EndShow uses the same handles to release everything, and
 * firstTickDone tells it whether the show ever ran.
 */
#include "show/show_lifecycle.h"

#include "dib/packed_dib.h"
#include "settings/saver_settings.h"
#include "shell/shell_state.h"
#include "show/random.h"
#include "show/show_state.h"
#include "show/starfield.h"

namespace {

// The literal is split after \xDF because a hex escape takes in every hex digit that follows, and
// the next letter, e, is one.
const char* const LowMemoryText =
    "Dieser Bildschirmschoner ben\xF6tigt f\xFCr seine aufwendige 3D-Animation mehr "
    "Speicherplatz, als zur Zeit verf\xFCgbar ist. Schlie\xDF"
    "en Sie einige Anwendungen oder w\xE4hlen Sie einen anderen Bildschirmschoner aus!";
const char* const LowMemoryCaption = "Vidarion - Warnung";

// Finds, loads and locks bitmap prefix+number. A bitmap that is absent is
// skipped; one that is there but cannot be had in memory is low memory.
bool LoadLockedBitmap(const char* prefix, WORD number, HGLOBAL& handle, bool& lowMemory) {
    char name[16];
    wsprintf(name, "%s%u", prefix, number);
    const HRSRC found = FindResource(SaverInstance, name, RT_BITMAP);
    // An absent bitmap leaves its handle at 0 and does not touch lowMemory. The flag is only ever
    // set here, never cleared, so one failure among all the loads is still known at the end.
    if (found == 0) return false;
    handle = LoadResource(SaverInstance, found);
    if (handle == 0) {
        lowMemory = true;
        return false;
    }
    if (LockResource(handle) == nullptr) {
        lowMemory = true;
        return false;
    }
    return true;
}

// A sound that cannot be had is left out silently.
void LoadLockedSound(WORD number) {
    char name[16];
    wsprintf(name, "WAVE%u", number);
    const HRSRC found = FindResource(SaverInstance, name, "WAVE");
    if (found == 0) return;
    ShowState.waveHandles[number] = LoadResource(SaverInstance, found);
    // waveData stays null when the sound is absent or cannot be loaded, and EndShow unlocks only
    // where it is set.
    if (ShowState.waveHandles[number] != 0)
        ShowState.waveData[number] =
            static_cast<LPCSTR>(LockResource(ShowState.waveHandles[number]));
}

}  // namespace

void StartShow(HWND window) {
    LoadSaverStrings();
    ReadSaverSettings();
    SeedRandom(LOWORD(GetCurrentTime()));

    ShowState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    ShowState.centreX = ShowState.screenWidth / 2;
    ShowState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ShowState.centreY = ShowState.screenHeight / 2;

    // ResetStar takes remainders by the screen size and subtracts the centre, so all four values
    // above must be set by now.
    for (WORD i = 0; i < ShowState.starCount; ++i) ResetStar(i);
    // Level 0 gives a speed of 10, level 4 a speed of 50.
    ShowState.targetStarSpeed = static_cast<WORD>((ShowState.starSpeedLevel + 1) * 10);

    ShowState.showDC = GetDC(window);

    bool lowMemory = false;
    for (WORD n = 1; n <= LogoFrameCount; ++n)
        LoadLockedBitmap("BILD", n, ShowState.frameHandles[n], lowMemory);
    for (WORD n = 1; n <= BannerCount; ++n)
        if (LoadLockedBitmap("TEXT", n, ShowState.textHandles[n], lowMemory))
            ShowState.textWidths[n] = static_cast<int16_t>(DIBPixelWidth(ShowState.textHandles[n]));
    for (WORD n = 1; n <= SoundCount; ++n) LoadLockedSound(n);

    if (lowMemory) {
        // SaverWindow is still 0 here, so the box has no owner.
        MessageBox(SaverWindow, LowMemoryText, LowMemoryCaption, MB_OK);
        PostQuitMessage(0);
        // Leaves before the palette and the timer are made, and no first tick is posted.
        return;
    }

    // Frame 1 stands for all the frames: its colours make the palette, and its size is used for
    // every edge and star test.
    ShowState.showPalette = CreateDIBPalette(ShowState.frameHandles[1]);
    ShowState.logoHeight = static_cast<int16_t>(DIBPixelHeight(ShowState.frameHandles[1]));
    ShowState.logoWidth = static_cast<int16_t>(DIBPixelWidth(ShowState.frameHandles[1]));
    ShowState.previousPalette = SelectPalette(ShowState.showDC, ShowState.showPalette, FALSE);
    RealizePalette(ShowState.showDC);
    // Without a callback the timer sends WM_TIMER to the window procedure. It starts last, when
    // all that a tick draws with is ready.
    ShowState.timerId =
        static_cast<WORD>(SetTimer(window, ShowTimerId, ShowTimerInterval, nullptr));
    // The first tick runs as soon as the loop turns, not one interval later.
    PostMessage(window, WM_TIMER, 0, 0);
}

void EndShow(HWND window) {
    if (ShowState.timerId != 0) KillTimer(window, ShowTimerId);
    if (!ShowState.firstTickDone) return;

    // Takes the show's palette out of the device context, so that it can be deleted below.
    SelectPalette(ShowState.showDC, ShowState.previousPalette, FALSE);
    for (WORD n = 1; n <= LogoFrameCount; ++n) FreeResource(ShowState.frameHandles[n]);
    for (WORD n = 1; n <= BannerCount; ++n) FreeResource(ShowState.textHandles[n]);

    // Sounds play out of the locked resource memory: stop before releasing it.
    sndPlaySound(nullptr, 0);
    for (WORD n = 1; n <= SoundCount; ++n) {
        if (ShowState.waveData[n] != nullptr) GlobalUnlock(ShowState.waveHandles[n]);
        if (ShowState.waveHandles[n] != 0) FreeResource(ShowState.waveHandles[n]);
    }

    DeleteObject(ShowState.showPalette);
    ReleaseDC(window, ShowState.showDC);
}
