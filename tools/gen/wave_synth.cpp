/*
 * Builds five short sounds from sines and filtered noise and turns them into 16-bit samples. Each
 * sound function fills a buffer of doubles at any convenient loudness, and Finish then fades,
 * levels and rounds it. Nothing depends on time or on a shared random source, since the noise
 * generator starts afresh inside the sound that uses it.
 */
#include "tools/gen/wave_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/wave_writer.h"

namespace gen {

namespace {

using Signal = std::vector<double>;
constexpr double kTwoPi = 2 * std::numbers::pi;

Signal Silence(double seconds) { return Signal(static_cast<size_t>(seconds * kSampleRate), 0.0); }
double TimeOf(size_t i) { return static_cast<double>(i) / kSampleRate; }

// A struck tone: partials given as (frequency ratio, amplitude), decaying at `decay` per second.
void AddStrike(Signal& s, double start, double frequency, double decay,
               std::initializer_list<std::pair<double, double>> partials) {
    // Adds to what the buffer holds, so strikes can overlap, and lets the tone ring until the
    // buffer ends.
    for (size_t i = static_cast<size_t>(start * kSampleRate); i < s.size(); ++i) {
        double t = TimeOf(i) - start;
        // A linear rise over 4 ms, about 88 samples, in place of a sudden start.
        double attack = std::min(1.0, t / 0.004);
        double v = 0;
        int k = 0;
        for (auto [ratio, amplitude] : partials) {
            // Higher partials die away faster, as they do on a real bell.
            v += amplitude * std::exp(-decay * t * (1 + 0.6 * k++)) *
                 std::sin(kTwoPi * frequency * ratio * t);
        }
        s[i] += attack * v;
    }
}

// Deterministic noise, so every run writes the same bytes.
struct Noise {
    uint32_t state = 0x1234567u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits run from 0 to 16777215, which maps to -1 up to just below 1.
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

Signal SoftChime() {
    Signal s = Silence(1.2);
    AddStrike(s, 0.0, 880.0, 3.2, {{1, 1.0}, {2, 0.35}, {3, 0.12}, {4.2, 0.05}});
    return s;
}

Signal RisingWhoosh() {
    Signal s = Silence(0.9);
    Noise noise;
    double low = 0, band = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i) / 0.9;
        // The sweep is even in pitch: halfway through, 16 to the power 0.5 is 4, so the centre is
        // 1000 Hz.
        double centre = 250.0 * std::pow(16.0, t);  // 250 Hz up to 4 kHz
        double f = 2 * std::sin(std::numbers::pi * centre / kSampleRate);
        double q = 0.35;
        // State-variable band-pass filter.
        double high = noise.Next() - low - q * band;
        // `low` and `band` carry over from sample to sample. The order counts: `high` uses their
        // old values, `low` the new `band`.
        band += f * high;
        low += f * band;
        s[i] = band * std::sin(std::numbers::pi * t) * std::sin(std::numbers::pi * t);
    }
    return s;
}

Signal SparklingArpeggio() {
    Signal s = Silence(1.0);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C, E, G, C
    // Notes start 0.11 s apart and ring over each other; the last, at 0.33 s, has 0.67 s left to
    // decay.
    for (int n = 0; n < 4; ++n)
        AddStrike(s, 0.11 * n, notes[n], 7.0, {{1, 0.8}, {2, 0.2}, {3, 0.06}});
    return s;
}

Signal WarmSwell() {
    Signal s = Silence(1.4);
    const double chord[] = {110.0, 164.8, 220.0, 277.2};  // A major, low
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i);
        double envelope = std::pow(std::sin(std::numbers::pi * t / 1.4), 2);
        double v = 0;
        for (double f : chord)
            for (int h = 1; h <= 4; ++h) {
                // Stretching the harmonics keeps them from coinciding: the fourth of 110 Hz falls
                // at 443.52 Hz, the second of 220 Hz at 441.76 Hz, and the two beat slowly.
                double detune = 1.0 + 0.002 * h;
                v += std::sin(kTwoPi * f * h * detune * t) / (h * h);
            }
        s[i] = envelope * v;
    }
    return s;
}

Signal TwoNoteBell() {
    Signal s = Silence(1.3);
    AddStrike(s, 0.0, 659.3, 3.0, {{1, 1.0}, {2.0, 0.4}, {2.76, 0.25}, {5.4, 0.08}});
    AddStrike(s, 0.32, 523.3, 2.6, {{1, 1.0}, {2.0, 0.4}, {2.76, 0.25}, {5.4, 0.08}});
    return s;
}

std::vector<int16_t> Finish(Signal s) {
    // Short fades at both ends so nothing clicks, then a peak well below full scale.
    const size_t fadeIn = kSampleRate * 3 / 1000, fadeOut = kSampleRate * 30 / 1000;
    for (size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= static_cast<double>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
    // Measured after the fades, so that the loudest remaining sample reaches 0.7 of full scale,
    // about 22937, and rounding cannot overflow 16 bits. An all-zero signal gets gain 0 instead of
    // a division by zero.
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.7 / peak : 0;
    std::vector<int16_t> out;
    out.reserve(s.size());
    for (double v : s) out.push_back(static_cast<int16_t>(std::lround(v * gain * 32767)));
    return out;
}

}  // namespace

std::vector<std::vector<int16_t>> SynthesiseSounds() {
    return {Finish(SoftChime()), Finish(RisingWhoosh()), Finish(SparklingArpeggio()),
            Finish(WarmSwell()), Finish(TwoNoteBell())};
}

Bytes WaveFile(const std::vector<int16_t>& samples) {
    return platform::MonoWaveImage(kSampleRate, samples);
}

}  // namespace gen
