// What the rest of the core needs of GDI.
#pragma once

#include "platform/types.h"

namespace platform {

// The dialog font ("MS Sans Serif" / "Helv" 8 point, drawn with a Debian
// sans-serif font found through fontconfig) and the system font, at the
// screen's resolution or at the one given.
HFONT DialogFont();
HFONT DialogFontAt(int dpi);
// Average character width and height of a font, for dialog base units.
void FontBaseUnits(HFONT font, int16_t* baseX, int16_t* baseY);

// A DC for the window's client area (or the whole window, for the frame),
// optionally clipped further to a screen rectangle; BeginPaint and the
// non-client painting use it. Released with ReleaseDC.
HDC GetDCClipped(HWND window, bool wholeWindow, const RECT* screenClip);

// Paints a system icon or a loaded icon at client coordinates of the DC.
BOOL DrawIconOnDC(HDC dc, int16_t x, int16_t y, HICON icon);

}  // namespace platform
