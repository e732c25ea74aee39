// The screen's resolution, and the sizes that follow it: dialogs, their
// fonts and frames grow with it the way Windows grew them with its larger
// system fonts. At 96 dots per inch every size is its VGA size.
#pragma once

namespace platform {

// The backend's dots per inch, kept within what a screen may sensibly have.
int ScreenDpi();
// A size in pixels at 96 dots per inch, at the screen's resolution (rounded).
int ScaleForDpi(int pixelsAt96);
// The pixel height of a font of `points` points at `dpi` (rounded), as
// Windows sizes it: 8 points are 11 pixels at 96 dots per inch.
int FontPixels(int points, int dpi);

}  // namespace platform
