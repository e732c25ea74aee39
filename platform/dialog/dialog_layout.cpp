/*
 * Turns dialog measures into pixels: base units for a font, the window style and frame for a
 * dialog style, and the room a text needs or may use. Creation uses the style and frame functions
 * together, so that the window made and the frame reckoned for it agree. Results are narrowed to
 * 16-bit coordinates.
 */
#include "platform/dialog/dialog_layout.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user.h"
#include "platform/user/screen_resolution.h"

namespace platform {

namespace {

BaseUnits MeasuredBaseUnits(HFONT font) {
    int16_t bx = 0, by = 0;
    FontBaseUnits(font, &bx, &by);
    // A font without usable measures gets the struct's 6 by 13, so no dialog collapses to nothing.
    if (bx <= 0 || by <= 0) return BaseUnits{};
    return BaseUnits{bx, by};
}

}  // namespace

BaseUnits DialogBaseUnits(HFONT font) {
    if (ScreenDpi() == 96 || font != DialogFont()) return MeasuredBaseUnits(font);
    // The dialog font's units at 96 dots per inch, grown with the resolution:
    // its hinted glyphs at the larger size measure a pixel more or less than
    // in proportion, and a template must keep its proportions.
    const BaseUnits vga = MeasuredBaseUnits(DialogFontAt(96));
    return BaseUnits{(int16_t)ScaleForDpi(vga.x), (int16_t)ScaleForDpi(vga.y)};
}

// Dropping WS_VISIBLE keeps the window hidden while its controls are added; StartDialog shows it
// later.
DWORD DialogWindowStyle(DWORD style) { return (style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP; }

NonClientMetrics DialogFrame(DWORD style, DWORD exStyle) {
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    return NonClientFor(DialogWindowStyle(style), exStyle);
}

RECT MeasureText(HFONT font, const std::string& text, int width, UINT format) {
    HDC dc = GetDC(GetDesktopWindow());
    SelectObject(dc, font);
    RECT measured{0, 0, (int16_t)width, 0};
    DrawText(dc, text.c_str(), (int16_t)text.size(), &measured, format | DT_CALCRECT);
    ReleaseDC(GetDesktopWindow(), dc);
    return measured;
}

RECT RectOfSize(int left, int top, int width, int height) {
    return RECT{(int16_t)left, (int16_t)top, (int16_t)(left + width), (int16_t)(top + height)};
}

RECT TextRoomInParent(HWND control, RECT r) {
    HWND parent = GetParent(control);
    if (!parent) return r;
    RECT client;
    GetClientRect(parent, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    ScreenToClient(parent, &origin);
    const int margin = ScaleForDpi(3);
    // The parent's edges are moved into the control's coordinates: with a client right of 200, a
    // margin of 3 and the control at 90, text must end by 107.
    r.left = (int16_t)std::max<int>(r.left, client.left + margin - origin.x);
    r.right = (int16_t)std::min<int>(r.right, client.right - margin - origin.x);
    // A control outside the parent's room gets an empty rectangle, never an inverted one.
    r.right = std::max(r.right, r.left);
    return r;
}

}  // namespace platform
