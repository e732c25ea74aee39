// What the saver window's creation takes for the show and its destruction gives back.
#pragma once

#include "platform/windows.h"

// Settings, stars, bitmaps, sounds, palette and the show's timer; on low
// memory a warning and the quit message instead.
void StartShow(HWND window);
// Timer, palette, bitmaps, sounds (stopped first) and the DC.
void EndShow(HWND window);
