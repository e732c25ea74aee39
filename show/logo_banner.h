// The spinning logo: thirty frames in a loop, drifting in a straight line
// and coming back in from a random edge once it has left the screen. Now and
// then, as it rises through a line above the middle, a text banner comes up
// from near the bottom edge and sinks back out. Their motion is in ShowState.
#pragma once

// First set-up, in the first tick: top-left corner, moving down and right.
void StartLogo();
// Advances the frame, moves the logo, lets it re-enter, may start a banner, draws it.
void StepLogo();
// Moves and draws the banner while one is on its way.
void StepBanner();
