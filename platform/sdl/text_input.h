// The character that a key press types, taken from the text event that SDL
// queues right behind the key-down, in Windows ANSI.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Removes the text event that directly follows in SDL's queue and gives its
// first character in cp1252 ('?' when it has none there); 0 when the next
// event is no text.
uint8_t TakeTypedCharacter();

}  // namespace platform::sdl
