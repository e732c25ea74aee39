/*
 * Keeps a control's text and font and answers the standard messages about them. A control's window
 * procedure passes those messages on with its ControlText and its paint function, and changes that
 * show are painted before the call returns. The helpers supply the creation text, the font to draw
 * with and the size of a label.
 */
#include "platform/dialog/control_text.h"

#include <cstring>

#include "platform/dialog/control_paint.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"

namespace platform {

namespace {

// WM_GETTEXT into the caller's buffer: the number of bytes copied.
LRESULT CopyControlText(const std::string& text, WPARAM size, LPARAM buffer) {
    char* out = (char*)buffer;
    if (!out || size == 0) return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 copies "Hel" and returns 3.
    size_t n = text.size() < (size_t)(size - 1) ? text.size() : (size_t)(size - 1);
    memcpy(out, text.data(), n);
    out[n] = 0;
    return (LRESULT)n;
}

}  // namespace

std::string CreationText(LPARAM createStruct) {
    const CREATESTRUCT* cs = (const CREATESTRUCT*)createStruct;
    // A name that is an integer resource is no pointer to characters and must not be read as one.
    if (!cs || !cs->lpszName || IS_INTRESOURCE(cs->lpszName)) return "";
    return cs->lpszName;
}

LRESULT ControlTextMessage(HWND control, ControlText& state, void (*paint)(HWND, HDC), UINT message,
                           WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        state.text = lParam ? (const char*)lParam : "";
        RepaintNow(control, paint);
        return TRUE;
    case WM_GETTEXT:
        return CopyControlText(state.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)state.text.size();
    case WM_SETFONT:
        state.font = (HFONT)wParam;
        // The sender asks for the repaint in lParam; AddDialogControl passes 0 because its dialog
        // is still hidden.
        if (lParam) RepaintNow(control, paint);
        return 0;
    case WM_GETFONT:
        return state.font;
    case WM_ENABLE:
        RepaintNow(control, paint);
        return 0;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

HFONT ControlFont(HFONT font) { return font ? font : DialogFont(); }

POINT SingleLineExtent(HDC dc, const std::string& text, bool prefix) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and keeps what follows: "&&" measures as one '&', and a last lone '&'
        // counts as itself.
        if (prefix && text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    DWORD extent = GetTextExtent(dc, shown.c_str(), (int16_t)shown.size());
    return POINT{(int16_t)LOWORD(extent), (int16_t)HIWORD(extent)};
}

}  // namespace platform
