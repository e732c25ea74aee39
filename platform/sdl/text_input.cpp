#include "platform/sdl/text_input.h"

#include <SDL.h>

#include <cstring>

namespace platform::sdl {

uint8_t TakeTypedCharacter() {
    SDL_PumpEvents();
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return 0;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    char* converted =
        SDL_iconv_string("WINDOWS-1252", "UTF-8", next.text.text, std::strlen(next.text.text) + 1);
    uint8_t ch = converted && converted[0] ? static_cast<uint8_t>(converted[0]) : '?';
    SDL_free(converted);
    return ch;
}

}  // namespace platform::sdl
