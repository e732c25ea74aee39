#include "platform/dialog/control_text.h"

#include <cstring>

#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"

namespace platform {

std::string CreationText(LPARAM createStruct) {
    const CREATESTRUCT* cs = (const CREATESTRUCT*)createStruct;
    if (!cs || !cs->lpszName || IS_INTRESOURCE(cs->lpszName)) return "";
    return cs->lpszName;
}

LRESULT CopyControlText(const std::string& text, WPARAM size, LPARAM buffer) {
    char* out = (char*)buffer;
    if (!out || size == 0) return 0;
    size_t n = text.size() < (size_t)(size - 1) ? text.size() : (size_t)(size - 1);
    memcpy(out, text.data(), n);
    out[n] = 0;
    return (LRESULT)n;
}

HFONT ControlFont(HFONT font) { return font ? font : DialogFont(); }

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
    EndPaint(control, &ps);
}

POINT SingleLineExtent(HDC dc, const std::string& text, bool prefix) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefix && text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    DWORD extent = GetTextExtent(dc, shown.c_str(), (int16_t)shown.size());
    return POINT{(int16_t)LOWORD(extent), (int16_t)HIWORD(extent)};
}

}  // namespace platform
