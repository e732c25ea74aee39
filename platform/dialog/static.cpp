// The STATIC class: text labels (word-wrapped, '&' underlined) and icons.
#include <cstdlib>
#include <string>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user/look.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// In an SS_ICON control the inherited text is the icon's resource name at creation, not a label.
struct StaticState : ControlText {
    HICON icon = 0;
};

StaticState* StateOf(HWND control) { return (StaticState*)WindowClassData(control); }
DWORD TypeOf(HWND control) { return GetWindowLong(control, GWL_STYLE) & SS_TYPEMASK; }

// An icon control takes the size of its icon, keeping its place.
void FitToIcon(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // MoveWindow places a child relative to its parent's client area, so the screen corner is
    // converted first; otherwise the control would shift by the parent's position. Without a
    // parent the screen coordinates stand.
    POINT at{r.left, r.top};
    if (HWND parent = GetParent(control)) ScreenToClient(parent, &at);
    MoveWindow(control, at.x, at.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), TRUE);
}

void PaintStatic(HWND control, HDC dc) {
    StaticState* s = StateOf(control);
    if (!s) return;
    RECT r = FillControlBackground(control, dc, CTLCOLOR_STATIC);
    DWORD style = GetWindowLong(control, GWL_STYLE);
    // Returns before any text is drawn, since an icon control's text is a resource name. With no
    // icon, just the background shows.
    if (TypeOf(control) == SS_ICON) {
        if (s->icon) DrawIconOnDC(dc, 0, 0, s->icon);
        return;
    }
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    // The type is a number under SS_TYPEMASK, not a set of flags, so it is compared whole. Other
    // types keep DT_LEFT, which is 0.
    if (TypeOf(control) == SS_CENTER) format |= DT_CENTER;
    if (TypeOf(control) == SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (!IsWindowEnabled(control)) SetTextColor(dc, ColourGrayText);
    SelectObject(dc, ControlFont(s->font));
    RECT room = TextRoomInParent(control, r);
    DrawText(dc, s->text.c_str(), (int16_t)s->text.size(), &room, format);
}

void IconFromText(HWND control, StaticState* s) {
    if (s->text.empty()) return;
    HINSTANCE instance = (HINSTANCE)GetWindowWord(control, GWW_HINSTANCE);
    LPCSTR name = s->text.c_str();
    // "#101" means the integer resource 101: atoi starts after the '#'. Other text is looked up as
    // a name.
    if (s->text[0] == '#') name = MAKEINTRESOURCE(atoi(s->text.c_str() + 1));
    s->icon = LoadIcon(instance, name);
}

}  // namespace

LRESULT StaticWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    StaticState* s = ControlStateFor<StaticState>(control, message, lParam);
    switch (message) {
    case WM_CREATE:
        s->text = CreationText(lParam);
        if (TypeOf(control) == SS_ICON) {
            IconFromText(control, s);
            if (s->icon) FitToIcon(control);
        }
        return 0;
    case WM_NCDESTROY:
        // This is the last message a window gets, so s can be freed here and must not be used
        // afterwards.
        FreeControlState(control, s);
        return DefWindowProc(control, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        // Reports the erase as done, because PaintStatic fills the background itself.
        return 1;
    case WM_PAINT:
        PaintOnRequest(control, PaintStatic);
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_ENABLE:
        return ControlTextMessage(control, *s, PaintStatic, message, wParam, lParam);
    case STM_SETICON: {
        HICON previous = s->icon;
        s->icon = (HICON)wParam;
        // Setting 0 keeps the control's present size. The old handle is returned and not destroyed
        // here.
        if (TypeOf(control) == SS_ICON && s->icon) FitToIcon(control);
        RepaintNow(control, PaintStatic);
        return previous;
    }
    case STM_GETICON:
        return s->icon;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

}  // namespace platform
