/*
 * Paints solid rectangles, frames and control backgrounds through GDI, and keeps one caption font
 * between calls. FrameSolid is built from FillSolid, and FillControlBackground from
 * ControlColours, which lets the parent window choose the brush and colours by message. The font
 * is cached together with the resolution it was made for, and ResetLookState makes the next
 * CaptionFont call start afresh.
 */
#include "platform/user/look.h"

#include "platform/gdi/dc_internal.h"
#include "platform/user.h"
#include "platform/user/screen_resolution.h"

namespace platform {

namespace {
HFONT CachedCaptionFont = 0;
int CachedCaptionFontDpi = 0;
}  // namespace

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{(int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& r, int thickness, COLORREF colour) {
    // Each pass draws a ring one pixel further in: on a rectangle from 0 to 10, the side lines
    // fall at 0 and 9, then 1 and 8.
    for (int i = 0; i < thickness; ++i) {
        int l = r.left + i, t = r.top + i, rt = r.right - i, b = r.bottom - i;
        if (rt - l <= 0 || b - t <= 0) return;
        FillSolid(dc, l, t, rt, t + 1, colour);
        FillSolid(dc, l, b - 1, rt, b, colour);
        FillSolid(dc, l, t, l + 1, b, colour);
        FillSolid(dc, rt - 1, t, rt, b, colour);
    }
}

HBRUSH ControlColours(HWND control, HDC dc, WORD type) {
    SetTextColor(dc, ColourWindowText);
    SetBkColor(dc, ColourWindow);
    SetBkMode(dc, OPAQUE);
    HWND parent = GetParent(control);
    HBRUSH brush = 0;
    if (parent) brush = (HBRUSH)SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, type));
    if (!brush) {
        // The parent may have changed the DC's colours and still returned no brush, so both are
        // set again to suit the white one.
        SetTextColor(dc, ColourWindowText);
        SetBkColor(dc, ColourWindow);
        brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    }
    return brush;
}

RECT FillControlBackground(HWND control, HDC dc, WORD type) {
    RECT r;
    GetClientRect(control, &r);
    FillRect(dc, &r, ControlColours(control, dc, type));
    return r;
}

HFONT CaptionFont() {
    if (!CachedCaptionFont || CachedCaptionFontDpi != ScreenDpi()) {
        CachedCaptionFontDpi = ScreenDpi();
        CachedCaptionFont =
            CreateFont((int16_t)-FontPixels(8, CachedCaptionFontDpi), 0, 0, 0, FW_BOLD, 0, 0, 0,
                       ANSI_CHARSET, 0, 0, 0, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
        // The fallback is cached as well, so CreateFont is not tried again until the resolution
        // changes or the cache is reset.
        if (!CachedCaptionFont) CachedCaptionFont = DialogFont();
    }
    return CachedCaptionFont;
}

void ResetLookState() {
    CachedCaptionFont = 0;
    CachedCaptionFontDpi = 0;
}

}  // namespace platform
