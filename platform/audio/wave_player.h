// Plays one RIFF WAVE image at a time on the default audio device, opened on
// the first sound through SDL's audio, itself loaded then. Without a device
// the show runs silent, saying so once.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/audio/sdl_audio_library.h"

namespace platform::audio {

class WavePlayer {
public:
    WavePlayer() = default;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;
    ~WavePlayer();

    // Cuts off what plays and starts the image; false when it cannot be played.
    bool play(const uint8_t* image, size_t size);
    void stop();
    // Closes the device; the next sound opens it again.
    void close();
    // Pauses the device once the sound has run out, so that it costs nothing between sounds.
    void idle();

private:
    bool load();
    bool open();
    void reportSilence(const char* why);

    const SdlAudioLibrary* sdl_ = nullptr;  // set once the library is loaded
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceSpec_{};
    bool openFailed_ = false;
    bool running_ = false;
};

}  // namespace platform::audio
