// RIFF WAVE images of mono PCM sound: the alert tone the dialogs play and
// the program's sounds, which the asset generator writes to disk.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// 8-bit samples, unsigned (0x80 is silence), `rate` samples a second.
std::vector<uint8_t> MonoWaveImage(uint32_t rate, const std::vector<uint8_t>& samples);

// 16-bit samples, signed, stored little-endian.
std::vector<uint8_t> MonoWaveImage(uint32_t rate, const std::vector<int16_t>& samples);

}  // namespace platform
