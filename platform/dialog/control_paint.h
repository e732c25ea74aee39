// Painting a control: at once after a change of state, or when asked.
#pragma once

#include "platform/types.h"

namespace platform {

// Paints the control now through a DC of its own (state changes show at once).
void RepaintNow(HWND control, void (*paint)(HWND, HDC));
// Paints in answer to WM_PAINT.
void PaintOnRequest(HWND control, void (*paint)(HWND, HDC));

}  // namespace platform
