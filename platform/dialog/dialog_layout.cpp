#include "platform/dialog/dialog_layout.h"

#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user.h"

namespace platform {

BaseUnits DialogBaseUnits(HFONT font) {
    int16_t bx = 0, by = 0;
    FontBaseUnits(font, &bx, &by);
    if (bx <= 0 || by <= 0) return BaseUnits{};
    return BaseUnits{bx, by};
}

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

}  // namespace platform
