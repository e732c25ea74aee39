/*
 * Runs a control's paint function on a DC got for the purpose: GetDC for an immediate repaint of a
 * visible control, BeginPaint for WM_PAINT.
 */
#include "platform/dialog/control_paint.h"

#include "platform/gdi.h"
#include "platform/user.h"

namespace platform {

void RepaintNow(HWND control, void (*paint)(HWND, HDC)) {
    if (!IsWindowVisible(control)) return;
    HDC dc = GetDC(control);
    if (!dc) return;
    paint(control, dc);
    ReleaseDC(control, dc);
}

void PaintOnRequest(HWND control, void (*paint)(HWND, HDC)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    if (dc) paint(control, dc);
    // Also runs without a DC, to keep the pair with BeginPaint.
    EndPaint(control, &ps);
}

}  // namespace platform
