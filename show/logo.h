// The spinning logo: thirty frames in a loop, drifting in a straight line
// and coming back in from a random edge once it has left the screen.
#pragma once

#include "platform/windows.h"

extern WORD logoFrame;        // 1..30, the frame drawn this tick
extern int16_t logoVX;        // pixels per tick, positive to the right
extern int16_t logoVY;        // pixels per tick, positive downwards
extern int16_t maxLogoSpeed;  // 5
extern int16_t boundX;        // screen size, read at every tick
extern int16_t boundY;

// For tests: the logo's motion as the process starts with it.
void ResetLogo();
// First set-up, in the first tick: top-left corner, moving down and right.
void StartLogo();
// Advances the frame, moves the logo, lets it re-enter, may start a banner, draws it.
void StepLogo();
