#include "platform/sdl/sdl_audio.h"

#include <vector>

namespace platform::sdl {

WavePlayer::WavePlayer() {
    // A data chunk shorter than it claims is refused rather than padded.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
}

WavePlayer::~WavePlayer() { close(); }

void WavePlayer::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    running_ = false;
}

bool WavePlayer::open() {
    if (device_ != 0) return true;
    if (openFailed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openFailed_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceSpec_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openFailed_ = true;
        return false;
    }
    return true;
}

bool WavePlayer::play(const uint8_t* image, size_t size) {
    if (image == nullptr || size == 0 || size > 0x7FFFFFFF) return false;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // SDL's loader reads only the `size` bytes it is given.
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(image, static_cast<int>(size)), 1, &spec, &samples,
                       &length) == nullptr)
        return false;
    if (!open()) {
        SDL_FreeWAV(samples);
        return false;
    }
    std::vector<Uint8> converted;
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 deviceSpec_.format, deviceSpec_.channels,
                                                 deviceSpec_.freq);
    bool ok = stream != nullptr && SDL_AudioStreamPut(stream, samples, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
        ok = got >= 0;
        if (ok) converted.resize(static_cast<size_t>(got));
    }
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(samples);
    if (!ok || converted.empty()) return false;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, converted.data(), static_cast<Uint32>(converted.size())) != 0)
        return false;
    SDL_PauseAudioDevice(device_, 0);
    running_ = true;
    return true;
}

void WavePlayer::stop() {
    if (device_ == 0) return;
    SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, 1);
    running_ = false;
}

void WavePlayer::idle() {
    if (running_ && SDL_GetQueuedAudioSize(device_) == 0) {
        SDL_PauseAudioDevice(device_, 1);
        running_ = false;
    }
}

}  // namespace platform::sdl
