// Translates SDL key events into what a Windows keyboard driver reports: the
// virtual-key code, the PC scan code (set 1) and the extended-key flag.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

struct WindowsKey {
    uint16_t vk = 0;
    uint8_t scanCode = 0;
    bool extended = false;
};

// Letters, digits and the German umlaut keys follow the layout (the symbol);
// every other key follows its place on the keyboard.
WindowsKey TranslateKey(const SDL_Keysym& key);

// The character a key types when SDL sends no text for it (Return, Tab,
// Backspace, Escape, and Ctrl with a letter), 0 otherwise.
uint8_t ControlCharacter(const WindowsKey& key, uint16_t modifiers);

uint16_t TranslateModifiers(uint16_t sdlModifiers);

}  // namespace platform::sdl
