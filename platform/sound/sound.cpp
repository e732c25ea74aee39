#include "platform/backend.h"
#include "platform/kernel/module_internal.h"
#include "platform/mmsystem.h"
#include "platform/sound/wave_image.h"
#include "platform/testing.h"
#include "platform/trace.h"

// Plays asynchronously whatever the flags say: nothing here waits for a sound
// to end, and no system sounds exist to fall back on.
BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    if (platform::TraceSink* sink = platform::CurrentTraceSink())
        sink->sound(sound ? platform::ResourceNameAt(sound) : std::string("null"), flags);
    if (!platform::HasBackend()) return FALSE;
    platform::Backend& backend = platform::CurrentBackend();
    if (sound == nullptr) {
        backend.stopSound();
        return TRUE;
    }
    if ((flags & SND_MEMORY) == 0) return FALSE;

    // The header's length is believed only as far as the resource holding the
    // image reaches; memory outside every resource is not played.
    const uint8_t* start = nullptr;
    size_t extent = 0;
    const auto* image = reinterpret_cast<const uint8_t*>(sound);
    if (!platform::ResourceExtentAt(image, &start, &extent)) return FALSE;
    const size_t available = extent - static_cast<size_t>(image - start);
    const size_t size = platform::RiffImageSize(image, available);
    if (!platform::WaveImagePlayable(image, size)) return FALSE;
    return backend.playWave(image, size) ? TRUE : FALSE;
}

namespace platform {

void ResetSoundAndHelpState() {
    if (HasBackend()) CurrentBackend().stopSound();
    ResetHelpState();
}

}  // namespace platform
