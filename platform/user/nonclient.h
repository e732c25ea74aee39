// The Windows 3.1 look of a window's non-client area: frame, caption bar and
// system-menu box. The window manager calls these from its default handling.
#pragma once

#include "platform/types.h"

namespace platform {

// Paints the frame and caption of a window with WS_CAPTION, WS_BORDER or a
// dialog frame, active (dark blue caption, white text) or inactive.
void PaintNonClient(HWND window, bool active);
// HTCAPTION, HTSYSMENU, HTCLIENT or HTNOWHERE for a screen point.
int16_t NonClientHitTest(HWND window, POINT screenPoint);

}  // namespace platform
