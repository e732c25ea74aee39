/*
 * Checks StepSound by comparing its effect with the random numbers it must have drawn. Each test
 * seeds the generator, runs one step, then seeds it again through DrawAfter to work out what the
 * first and second draws were. The first draw decides whether a sound plays and the second picks
 * the slot. Since both share one generator, the step must come before any call to DrawAfter.
 */
#include "settings/saver_settings.h"
#include "show/sound_step.h"
#include "tests/unit/show/show_fixture.h"

namespace {

// A RIFF WAVE image: 8 kHz, 8 bits, mono, four samples.
const uint8_t TinyWave[] = {
    'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
    16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0,   0,
    1,   0,   8,   0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   128,  140,  128, 116,
};

class SoundStepTest : public ShowFixture {
protected:
    void SetUp() override {
        ShowFixture::SetUp();
        // Only the third slot holds a sound, so the record tells which slot was chosen.
        ShowState.waveData[3] = reinterpret_cast<LPCSTR>(TinyWave);
        SaverSettings.soundOn = 1;
    }
    // The value NextRandom gives after `skip` draws from `seed`.
    static WORD DrawAfter(WORD seed, int skip) {
        SeedRandom(seed);
        for (int i = 0; i < skip; ++i) NextRandom();
        return NextRandom();
    }
};

TEST_F(SoundStepTest, PlaysOnlyInFrameThreeWithSoundOnAndAFittingDraw) {
    int played = 0;
    for (WORD seed = 0; seed < 400; ++seed) {
        trace.clear();
        ShowState.logoFrame = 3;
        SeedRandom(seed);
        StepSound();
        // Only a first draw divisible by 5 plays. Seed 1 draws 41 first, and 41 % 5 is 1, so that
        // step stays silent.
        if (DrawAfter(seed, 0) % 5 != 0) {
            EXPECT_TRUE(trace.sounds.empty()) << seed;
            continue;
        }
        ASSERT_EQ(trace.sounds.size(), 1u) << seed;
        EXPECT_EQ(trace.sounds[0].flags, UINT(SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
        // The second draw picks a slot from 1 to SoundCount. The empty slots are recorded as
        // "null".
        const bool thirdSlot = DrawAfter(seed, 1) % SoundCount + 1 == 3;
        EXPECT_EQ(trace.sounds[0].resource == "null", !thirdSlot) << seed;
        played += thirdSlot;
    }
    // Guards against a run in which the third slot never came up and the check above proved
    // nothing about it.
    EXPECT_GT(played, 0);
}

TEST_F(SoundStepTest, SilentCasesStillDrawTheFirstNumber) {
    struct Case {
        WORD soundOn;
        WORD frame;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{1, 4}, Case{2, 30}}) {
        for (WORD seed = 0; seed < 200; ++seed) {
            SaverSettings.soundOn = c.soundOn;
            ShowState.logoFrame = c.frame;
            SeedRandom(seed);
            StepSound();
            // The next number must be the second of the sequence, so a silent step used up exactly
            // one draw.
            const WORD next = NextRandom();
            EXPECT_EQ(next, DrawAfter(seed, 1)) << seed;
        }
        EXPECT_TRUE(trace.sounds.empty()) << c.soundOn << "/" << c.frame;
    }
}

}  // namespace
