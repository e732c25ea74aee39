// The five sounds, synthesised.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gen/byte_writer.h"

namespace gen {

constexpr int kSampleRate = 22050;

// WAVE1 to WAVE5 in order, each as 16-bit samples at kSampleRate.
std::vector<std::vector<int16_t>> SynthesiseSounds();

// RIFF WAVE, PCM, mono, 16 bits, as the program plays it.
Bytes WaveFile(const std::vector<int16_t>& samples);

}  // namespace gen
