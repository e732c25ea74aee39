// The screen's resolution, and the sizes that follow it: dialogs, their
// fonts and frames grow with it the way Windows grew them with its larger
// system fonts. At 96 dots per inch every size is its VGA size.
#pragma once

namespace platform {

// The backend's dots per inch, kept within what a screen may sensibly have.
int ScreenDpi();
// A size in pixels at 96 dots per inch, at the screen's resolution (rounded).
int ScaleForDpi(int pixelsAt96);
// The pixel height of a font of `points` points at `dpi`, as Windows sizes it
// at 96 dots per inch (8 points are 11 pixels) and scaled from there (22 at
// 192), so that its glyphs grow as much as the dialog around them.
int FontPixels(int points, int dpi);
// The side of an icon as drawn: 32 pixels at 96 dots per inch.
int IconSide();

}  // namespace platform
