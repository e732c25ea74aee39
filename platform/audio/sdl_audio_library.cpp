/*
 * Loads SDL at run time and fills a table of function pointers for callers to use in place of
 * linked functions. The first SdlAudio call does the loading, and its outcome is kept for the
 * process: later calls hand back the same table or the same failure.
 */
#include "platform/audio/sdl_audio_library.h"

#include "platform/dynamic_entry.h"

namespace platform::audio {

namespace {

// Stays null after a successful load, and SdlAudio then sets the caller's `why` to null too.
const char* openError = nullptr;

bool Open(SdlAudioLibrary& a) {
    // Stays loaded for the rest of the process: SDL's audio thread runs in it.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl) {
        openError = dlerror();
        return false;
    }
    // The chain stops at the first missing entry, so the table may be partly filled; SdlAudio then
    // returns null instead of it.
    const bool complete =
        TakeEntry(sdl, "SDL_SetHint", a.setHint) && TakeEntry(sdl, "SDL_GetError", a.getError) &&
        TakeEntry(sdl, "SDL_InitSubSystem", a.initSubSystem) &&
        TakeEntry(sdl, "SDL_QuitSubSystem", a.quitSubSystem) &&
        TakeEntry(sdl, "SDL_OpenAudioDevice", a.openAudioDevice) &&
        TakeEntry(sdl, "SDL_CloseAudioDevice", a.closeAudioDevice) &&
        TakeEntry(sdl, "SDL_PauseAudioDevice", a.pauseAudioDevice) &&
        TakeEntry(sdl, "SDL_QueueAudio", a.queueAudio) &&
        TakeEntry(sdl, "SDL_ClearQueuedAudio", a.clearQueuedAudio) &&
        TakeEntry(sdl, "SDL_GetQueuedAudioSize", a.getQueuedAudioSize) &&
        TakeEntry(sdl, "SDL_RWFromConstMem", a.rwFromConstMem) &&
        TakeEntry(sdl, "SDL_LoadWAV_RW", a.loadWav) && TakeEntry(sdl, "SDL_FreeWAV", a.freeWav) &&
        TakeEntry(sdl, "SDL_NewAudioStream", a.newAudioStream) &&
        TakeEntry(sdl, "SDL_AudioStreamPut", a.audioStreamPut) &&
        TakeEntry(sdl, "SDL_AudioStreamFlush", a.audioStreamFlush) &&
        TakeEntry(sdl, "SDL_AudioStreamAvailable", a.audioStreamAvailable) &&
        TakeEntry(sdl, "SDL_AudioStreamGet", a.audioStreamGet) &&
        TakeEntry(sdl, "SDL_FreeAudioStream", a.freeAudioStream);
    if (!complete) openError = "libSDL2 lacks an audio entry";
    return complete;
}

}  // namespace

const SdlAudioLibrary* SdlAudio(const char*& why) {
    static SdlAudioLibrary library{};
    // A static initialiser runs once, even when threads race here, so a failed load is not
    // retried.
    static const bool opened = Open(library);
    why = openError;
    return opened ? &library : nullptr;
}

}  // namespace platform::audio
