// SDL2's audio, opened when the first sound plays rather than when the
// program starts: loading SDL and the sound libraries it links (PulseAudio's
// among them) took a quarter of the time to the first frame, and a show
// without sound never needs them.
#pragma once

#include <SDL.h>

namespace platform::audio {

struct SdlAudioLibrary {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_GetError) getError;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_QueueAudio) queueAudio;
    decltype(&SDL_ClearQueuedAudio) clearQueuedAudio;
    decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize;
    decltype(&SDL_RWFromConstMem) rwFromConstMem;
    decltype(&SDL_LoadWAV_RW) loadWav;
    decltype(&SDL_FreeWAV) freeWav;
    decltype(&SDL_NewAudioStream) newAudioStream;
    decltype(&SDL_AudioStreamPut) audioStreamPut;
    decltype(&SDL_AudioStreamFlush) audioStreamFlush;
    decltype(&SDL_AudioStreamAvailable) audioStreamAvailable;
    decltype(&SDL_AudioStreamGet) audioStreamGet;
    decltype(&SDL_FreeAudioStream) freeAudioStream;
};

// Opens the library on the first call; null when it or any entry is missing,
// with the loader's reason in `why`.
const SdlAudioLibrary* SdlAudio(const char*& why);

}  // namespace platform::audio
