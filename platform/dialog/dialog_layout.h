// Measures for laying out dialog windows: base units, the frame round the
// client area, and the room a text takes.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/user/window_internal.h"

namespace platform {

struct BaseUnits {
    int16_t x = 6;
    int16_t y = 13;
};
// The dialog base units of a font; 6 by 13 when the font gives none. Those of
// the dialog font follow the screen's resolution.
BaseUnits DialogBaseUnits(HFONT font);

// The window style a dialog of `style` is made with, and the frame that
// style puts round its client area.
DWORD DialogWindowStyle(DWORD style);
NonClientMetrics DialogFrame(DWORD style, DWORD exStyle);

// The rectangle `text` fills in `font` when drawn `width` pixels wide with
// `format` (DT_CALCRECT is added).
RECT MeasureText(HFONT font, const std::string& text, int width, UINT format);

RECT RectOfSize(int left, int top, int width, int height);

// The part of a control's rectangle `r` (its own coordinates) that its text
// may fill: what lies inside the parent's client area less a margin of 3
// pixels at 96 dots per inch, so that a text laid out to the edge of its
// dialog does not run into the dialog's frame.
RECT TextRoomInParent(HWND control, RECT r);

}  // namespace platform
