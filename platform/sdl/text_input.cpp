/*
 * Peeks at the head of SDL's queue and removes it only if it is text, leaving any other event
 * queued in its place.
 */
#include "platform/sdl/text_input.h"

#include <SDL.h>

#include "platform/text/cp1252.h"

namespace platform::sdl {

uint8_t TakeTypedCharacter() {
    // SDL_PeepEvents gathers no new input itself, so the queue is filled first.
    SDL_PumpEvents();
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return 0;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    const std::string ansi = AnsiFromUtf8(next.text.text);
    return ansi.empty() ? '?' : static_cast<uint8_t>(ansi[0]);
}

}  // namespace platform::sdl
