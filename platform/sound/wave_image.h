// Checks on a RIFF WAVE image in memory before it goes to the audio device:
// how long it says it is, and whether its chunks hold a PCM sound that lies
// wholly inside it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// 8 + the RIFF chunk size, never more than `available`; 0 when the image does
// not start with a RIFF header.
size_t RiffImageSize(const uint8_t* image, size_t available);

// True when the image is a WAVE form with a PCM format chunk (mono or stereo,
// 8 or 16 bits) followed by a non-empty data chunk of whole frames, all
// within `size` bytes.
bool WaveImagePlayable(const uint8_t* image, size_t size);

}  // namespace platform
