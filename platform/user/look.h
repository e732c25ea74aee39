// The Windows 3.1 look: its colours and the few shapes every control draws.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

namespace platform {

constexpr COLORREF ColourFace = RGB(192, 192, 192);
constexpr COLORREF ColourShadow = RGB(128, 128, 128);
constexpr COLORREF ColourHighlight = RGB(255, 255, 255);
constexpr COLORREF ColourFrame = RGB(0, 0, 0);
constexpr COLORREF ColourWindow = RGB(255, 255, 255);
constexpr COLORREF ColourWindowText = RGB(0, 0, 0);
constexpr COLORREF ColourGrayText = RGB(128, 128, 128);
constexpr COLORREF ColourActiveCaption = RGB(0, 0, 128);
constexpr COLORREF ColourInactiveCaption = RGB(255, 255, 255);
constexpr COLORREF ColourSelection = RGB(0, 0, 128);

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
inline void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    FillSolid(dc, r.left, r.top, r.right, r.bottom, colour);
}
// A frame `thickness` pixels wide just inside the rectangle.
void FrameSolid(HDC dc, const RECT& r, int thickness, COLORREF colour);

// Asks the control's parent for its colours (WM_CTLCOLOR with `type`),
// falling back to black on white. The DC gets the text and background
// colours; the brush to paint the background with is returned.
HBRUSH ControlColours(HWND control, HDC dc, WORD type);
// ControlColours, then the whole client area in that brush; gives the area.
RECT FillControlBackground(HWND control, HDC dc, WORD type);

// The bold caption font.
HFONT CaptionFont();
// Drops cached GDI objects (the GDI state is being reset).
void ResetLookState();

}  // namespace platform
