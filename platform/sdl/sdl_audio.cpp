#include "platform/sdl/sdl_audio.h"

#include <dlfcn.h>
#include <errno.h>

#include <cstdio>
#include <vector>

namespace platform::sdl {

namespace {

void Unheard(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes each step of a failed open to stderr, a dozen lines for a
// machine without a sound card; SDL gives no way to stop it. Its handler is
// set in the library that SDL will load, so the one line below says it all.
void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(Unheard);
    // Left loaded: the handler must outlive every use SDL makes of the library.
}

}  // namespace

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
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportSilence();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &deviceSpec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        reportSilence();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Said once: the show goes on without sound, and no later sound tries again.
void WavePlayer::reportSilence() {
    openFailed_ = true;
    std::fprintf(stderr, "%s: no sound device, the show runs silent (%s)\n",
                 program_invocation_short_name, SDL_GetError());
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
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, deviceSpec_.format,
                           deviceSpec_.channels, deviceSpec_.freq);
    bool ok = stream != nullptr &&
              SDL_AudioStreamPut(stream, samples, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got =
            SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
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
