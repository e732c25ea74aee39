#include "show/sound_step.h"

#include "settings/saver_settings.h"
#include "show/logo.h"
#include "show/random.h"
#include "show/show_state.h"

void StepSound() {
    // Drawn in every tick, so that sound on or off leaves the random sequence alike.
    if (NextRandom() % 5 != 0) return;
    if (SaverSettings.soundOn == 0) return;
    if (logoFrame != 3) return;
    const WORD k = NextRandom() % 5;
    sndPlaySound(ShowState.waveData[k + 1], SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
}
