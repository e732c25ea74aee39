// MessageBeep: a short tone through the backend's wave output. The image is
// built once and stays valid for as long as the backend may play it.
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/user.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, (uint16_t)v);
    Put16(out, (uint16_t)(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)tag[i]);
}

constexpr uint32_t kBeepMilliseconds = 125;
bool beepSounding = false;
uint32_t beepStartedAt = 0;

const std::vector<uint8_t>& BeepImage() {
    static const std::vector<uint8_t> image = [] {
        constexpr uint32_t rate = 11025, samples = rate * kBeepMilliseconds / 1000,
                           period = rate / 880;
        std::vector<uint8_t> out;
        PutTag(out, "RIFF");
        Put32(out, 36 + samples);
        PutTag(out, "WAVE");
        PutTag(out, "fmt ");
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, rate);
        Put32(out, rate);
        Put16(out, 1);
        Put16(out, 8);
        PutTag(out, "data");
        Put32(out, samples);
        for (uint32_t i = 0; i < samples; ++i)
            out.push_back((i % period) < period / 2 ? 0xA0 : 0x60);
        return out;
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
