#include "platform/audio/wave_player.h"

#include <dlfcn.h>
#include <errno.h>

#include <cstdio>
#include <vector>

namespace platform::audio {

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

WavePlayer::~WavePlayer() { close(); }

void WavePlayer::close() {
    if (device_ == 0) return;
    sdl_->closeAudioDevice(device_);
    sdl_->quitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    running_ = false;
}

bool WavePlayer::load() {
    if (sdl_) return true;
    if (openFailed_) return false;
    const char* why = nullptr;
    sdl_ = SdlAudio(why);
    if (!sdl_) {
        reportSilence(why);
        return false;
    }
    // A data chunk shorter than it claims is refused rather than padded.
    sdl_->setHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    sdl_->setHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
    return true;
}

bool WavePlayer::open() {
    if (device_ != 0) return true;
    if (openFailed_) return false;
    const SdlAudioLibrary* sdl = sdl_;
    SilenceAlsa();
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0) {
        reportSilence(sdl->getError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    device_ =
        sdl->openAudioDevice(nullptr, 0, &want, &deviceSpec_,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        reportSilence(sdl->getError());
        sdl->quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Said once: the show goes on without sound, and no later sound tries again.
void WavePlayer::reportSilence(const char* why) {
    openFailed_ = true;
    std::fprintf(stderr, "%s: no sound device, the show runs silent (%s)\n",
                 program_invocation_short_name, why ? why : "no reason given");
}

bool WavePlayer::play(const uint8_t* image, size_t size) {
    if (image == nullptr || size == 0 || size > 0x7FFFFFFF) return false;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!load()) return false;
    const SdlAudioLibrary& sdl = *sdl_;
    // SDL's loader reads only the `size` bytes it is given.
    if (sdl.loadWav(sdl.rwFromConstMem(image, static_cast<int>(size)), 1, &spec, &samples,
                    &length) == nullptr)
        return false;
    if (!open()) {
        sdl.freeWav(samples);
        return false;
    }
    std::vector<Uint8> converted;
    SDL_AudioStream* stream =
        sdl.newAudioStream(spec.format, spec.channels, spec.freq, deviceSpec_.format,
                           deviceSpec_.channels, deviceSpec_.freq);
    bool ok = stream != nullptr &&
              sdl.audioStreamPut(stream, samples, static_cast<int>(length)) == 0 &&
              sdl.audioStreamFlush(stream) == 0;
    if (ok) {
        converted.resize(static_cast<size_t>(sdl.audioStreamAvailable(stream)));
        const int got =
            sdl.audioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
        ok = got >= 0;
        if (ok) converted.resize(static_cast<size_t>(got));
    }
    if (stream != nullptr) sdl.freeAudioStream(stream);
    sdl.freeWav(samples);
    if (!ok || converted.empty()) return false;
    sdl.clearQueuedAudio(device_);
    if (sdl.queueAudio(device_, converted.data(), static_cast<Uint32>(converted.size())) != 0)
        return false;
    sdl.pauseAudioDevice(device_, 0);
    running_ = true;
    return true;
}

void WavePlayer::stop() {
    if (device_ == 0) return;
    sdl_->clearQueuedAudio(device_);
    sdl_->pauseAudioDevice(device_, 1);
    running_ = false;
}

void WavePlayer::idle() {
    if (running_ && sdl_->getQueuedAudioSize(device_) == 0) {
        sdl_->pauseAudioDevice(device_, 1);
        running_ = false;
    }
}

}  // namespace platform::audio
