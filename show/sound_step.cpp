#include "show/sound_step.h"

#include "settings/saver_settings.h"
#include "show/random.h"
#include "show/show_state.h"

namespace {

// One tick in this many may start a sound, and only one that shows SoundFrame.
const WORD SoundChance = 5;
const WORD SoundFrame = 3;

}  // namespace

void StepSound() {
    // Drawn in every tick, so that sound on or off leaves the random sequence alike.
    if (NextRandom() % SoundChance != 0) return;
    if (SaverSettings.soundOn == 0) return;
    if (ShowState.logoFrame != SoundFrame) return;
    const WORD k = NextRandom() % SoundCount;
    sndPlaySound(ShowState.waveData[k + 1], SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
}
