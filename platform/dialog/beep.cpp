// MessageBeep: a short tone through the backend's wave output. The image is
// built once and stays valid for as long as the backend may play it.
#include <vector>

#include "platform/backend.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/sound/wave_writer.h"
#include "platform/user.h"

namespace {

constexpr uint32_t kBeepMilliseconds = 125;
bool beepSounding = false;
uint32_t beepStartedAt = 0;

const std::vector<uint8_t>& BeepImage() {
    static const std::vector<uint8_t> image = [] {
        constexpr uint32_t rate = 11025, period = rate / 880;
        std::vector<uint8_t> samples(rate * kBeepMilliseconds / 1000);
        for (uint32_t i = 0; i < samples.size(); ++i)
            samples[i] = (i % period) < period / 2 ? 0xA0 : 0x60;
        return platform::MonoWaveImage(rate, samples);
    }();
    return image;
}

}  // namespace

namespace platform {

void ResetBeepState() { beepSounding = false; }

}  // namespace platform

void MessageBeep(UINT style) {
    (void)style;  // one sound for every kind of alert
    if (!platform::HasBackend()) return;
    // A beep that still sounds is not started again: a flood of refused keys
    // costs nothing and sounds like one alert.
    const uint32_t now = platform::CurrentBackend().milliseconds();
    if (beepSounding && now - beepStartedAt < kBeepMilliseconds) return;
    beepSounding = true;
    beepStartedAt = now;
    const std::vector<uint8_t>& image = BeepImage();
    platform::CurrentBackend().playWave(image.data(), image.size());
}
