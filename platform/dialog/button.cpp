// The BUTTON class: push buttons, check boxes and group boxes. One window
// procedure; painting dispatched by the button's type.
#include <string>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/user/look.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// What a button remembers between messages, on top of the shared text and font. ButtonWindowProc
// obtains it for each message and frees it at WM_NCDESTROY.
struct ButtonState : ControlText {
    UINT check = 0;
    // Drawn as pushed in, and also the condition for a click when the mouse button or the space
    // bar is released.
    bool pressed = false;
    bool focused = false;
};

constexpr int CheckBoxSize = 13;

ButtonState* StateOf(HWND button) { return (ButtonState*)WindowClassData(button); }

// Read from the window style each time, so a type changed by BM_SETSTYLE counts from the next
// message on.
DWORD TypeOf(HWND button) { return GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK; }

bool IsCheckBox(DWORD type) { return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX; }

RECT ClientRectOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

void DrawLabel(HDC dc, const std::string& text, RECT area, UINT format, bool enabled) {
    SetTextColor(dc, enabled ? ColourWindowText : ColourGrayText);
    DrawText(dc, text.c_str(), (int16_t)text.size(), &area, format);
}

// Where a centred label falls, for the focus frame around it. In an area from 0 to 100, a text 40
// wide gets left (0 + 100 - 40) / 2 = 30 and right 70.
RECT CentredTextRect(HDC dc, const std::string& text, const RECT& area) {
    POINT size = SingleLineExtent(dc, text, true);
    RECT r;
    r.left = (int16_t)((area.left + area.right - size.x) / 2);
    r.right = (int16_t)(r.left + size.x);
    r.top = (int16_t)((area.top + area.bottom - size.y) / 2);
    r.bottom = (int16_t)(r.top + size.y);
    return r;
}

void PaintPushButton(HWND button, HDC dc, ButtonState* s) {
    RECT r = FillControlBackground(button, dc, CTLCOLOR_BTN);
    int w = r.right, h = r.bottom;
    // The outline and the two-pixel shadows need this much room; a smaller button shows background
    // alone.
    if (w < 4 || h < 4) return;
    // Black outline with its corner pixels left out: the rounded Windows 3.1 edge.
    FillSolid(dc, 1, 0, w - 1, 1, ColourFrame);
    FillSolid(dc, 1, h - 1, w - 1, h, ColourFrame);
    FillSolid(dc, 0, 1, 1, h - 1, ColourFrame);
    FillSolid(dc, w - 1, 1, w, h - 1, ColourFrame);
    int inset = 1;
    // The default button gets a second ring inside the outline, and its face shrinks by one more
    // pixel to make room.
    if (TypeOf(button) == BS_DEFPUSHBUTTON) {
        FrameSolid(dc, RECT{1, 1, (int16_t)(w - 1), (int16_t)(h - 1)}, 1, ColourFrame);
        inset = 2;
    }
    RECT face{(int16_t)inset, (int16_t)inset, (int16_t)(w - inset), (int16_t)(h - inset)};
    FillSolid(dc, face, ColourFace);
    int offset = 0;
    // Pushed in, the face is dark along the top and left, and the label moves one pixel right and
    // down.
    if (s->pressed) {
        FillSolid(dc, face.left, face.top, face.right, face.top + 1, ColourShadow);
        FillSolid(dc, face.left, face.top, face.left + 1, face.bottom, ColourShadow);
        offset = 1;
    } else {
        FillSolid(dc, face.left, face.top, face.right - 1, face.top + 1, ColourHighlight);
        FillSolid(dc, face.left, face.top, face.left + 1, face.bottom - 1, ColourHighlight);
        // The shadow is two pixels thick but starts one pixel in, which leaves the ends of the
        // highlight visible at the corners.
        FillSolid(dc, face.right - 2, face.top + 1, face.right, face.bottom, ColourShadow);
        FillSolid(dc, face.left + 1, face.bottom - 2, face.right, face.bottom, ColourShadow);
    }
    SelectObject(dc, ControlFont(s->font));
    SetBkMode(dc, TRANSPARENT);
    RECT textArea{(int16_t)(face.left + offset), (int16_t)(face.top + offset),
                  (int16_t)(face.right + offset), (int16_t)(face.bottom + offset)};
    DrawLabel(dc, s->text, textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              IsWindowEnabled(button));
    if (s->focused) {
        // Measured in the shifted area, so the focus frame moves with the label while the button
        // is pressed.
        RECT f = CentredTextRect(dc, s->text, textArea);
        f.left -= 2;
        f.right += 2;
        f.top -= 1;
        f.bottom += 1;
        DrawFocusRect(dc, &f);
    }
}

void PaintCheckBox(HWND button, HDC dc, ButtonState* s) {
    RECT r = FillControlBackground(button, dc, CTLCOLOR_BTN);
    // The box and its lines grow with the screen's resolution, as the text beside it does.
    const int side = ScaleForDpi(CheckBoxSize), line = ScaleForDpi(1);
    // Centres the box vertically: a side of 13 in a client area 20 high gives top (20 - 13) / 2 =
    // 3.
    int top = (r.bottom - side) / 2;
    RECT box{0, (int16_t)top, (int16_t)side, (int16_t)(top + side)};
    FillSolid(dc, box, ColourWindow);
    FrameSolid(dc, box, (s->pressed ? 2 : 1) * line, ColourFrame);
    if (s->check) {
        for (int i = 2 * line; i < side - 2 * line; ++i) {
            FillSolid(dc, i, top + i, i + line, top + i + line, ColourFrame);
            FillSolid(dc, side - line - i, top + i, side - i, top + i + line, ColourFrame);
        }
    }
    SelectObject(dc, ControlFont(s->font));
    RECT textArea{(int16_t)(side + ScaleForDpi(4)), r.top, r.right, r.bottom};
    POINT size = SingleLineExtent(dc, s->text, true);
    RECT textRect{textArea.left, (int16_t)((r.bottom - size.y) / 2),
                  (int16_t)(textArea.left + size.x), (int16_t)((r.bottom - size.y) / 2 + size.y)};
    DrawLabel(dc, s->text, textRect, DT_LEFT | DT_SINGLELINE | DT_NOCLIP, IsWindowEnabled(button));
    if (s->focused && !s->text.empty()) {
        RECT f{(int16_t)(textRect.left - 1), textRect.top, (int16_t)(textRect.right + 1),
               textRect.bottom};
        // A label wider than the button would otherwise put the right side of the focus frame out
        // of sight.
        if (f.right > r.right) f.right = r.right;
        DrawFocusRect(dc, &f);
    }
}

void PaintGroupBox(HWND button, HDC dc, ButtonState* s) {
    RECT r = ClientRectOf(button);
    ControlColours(button, dc, CTLCOLOR_BTN);
    SelectObject(dc, ControlFont(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The top edge runs through the middle of the label's height: for a text height of 16 it lies
    // at 8.
    int lineY = tm.tmHeight / 2;
    // Only the frame and the label: the controls inside stay untouched.
    FrameSolid(dc, RECT{r.left, (int16_t)lineY, r.right, r.bottom}, 1, ColourFrame);
    if (!s->text.empty()) {
        POINT size = SingleLineExtent(dc, s->text, true);
        RECT textRect{8, 0, (int16_t)(8 + size.x), (int16_t)size.y};
        // Clears the frame line behind the label and two pixels to either side, so this must come
        // after the frame and before the text.
        FillSolid(dc, textRect.left - 2, 0, textRect.right + 2, size.y, GetBkColor(dc));
        DrawLabel(dc, s->text, textRect, DT_LEFT | DT_SINGLELINE | DT_NOCLIP,
                  IsWindowEnabled(button));
    }
}

void PaintButton(HWND button, HDC dc) {
    ButtonState* s = StateOf(button);
    if (!s) return;
    DWORD type = TypeOf(button);
    if (type == BS_GROUPBOX)
        PaintGroupBox(button, dc, s);
    else if (IsCheckBox(type))
        PaintCheckBox(button, dc, s);
    else
        PaintPushButton(button, dc, s);
}

void Click(HWND button) {
    ButtonState* s = StateOf(button);
    DWORD type = TypeOf(button);
    // Only the automatic check box toggles itself, and it does so before the parent is told, so a
    // BM_GETCHECK from the parent's handler sees the new value. A plain BS_CHECKBOX leaves the
    // change to whoever sends BM_SETCHECK.
    if (type == BS_AUTOCHECKBOX) {
        s->check = s->check ? 0 : 1;
        RepaintNow(button, PaintButton);
    }
    // The handler may destroy this button and with it the state, so nothing here or in the callers
    // touches `s` after this send.
    HWND parent = GetParent(button);
    if (parent)
        SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(button),
                    MAKELPARAM(button, BN_CLICKED));
}

void SetPressed(HWND button, bool pressed) {
    ButtonState* s = StateOf(button);
    // Mouse moves during a drag arrive here repeatedly; only a real change repaints.
    if (s->pressed == pressed) return;
    s->pressed = pressed;
    RepaintNow(button, PaintButton);
}

bool Inside(HWND button, LPARAM lParam) {
    RECT r = ClientRectOf(button);
    // The casts keep the sign: under capture the pointer can be left of or above the button, and
    // 0xFFFF must read as -1, not 65535.
    int16_t x = (int16_t)LOWORD(lParam), y = (int16_t)HIWORD(lParam);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT ButtonWindowProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState* s = ControlStateFor<ButtonState>(button, message, lParam);
    DWORD type = TypeOf(button);
    switch (message) {
    case WM_CREATE:
        s->text = CreationText(lParam);
        return 0;
    case WM_NCDESTROY:
        // The state is gone after this, so the default handling gets the window alone.
        FreeControlState(button, s);
        return DefWindowProc(button, message, wParam, lParam);
    case WM_NCHITTEST:
        // A group box frames other controls; clicks inside it are theirs.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(button, message, wParam, lParam);
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_ERASEBKGND:
        // Claims the erasing as done; the paint routines lay down the background they need
        // themselves.
        return 1;
    case WM_PAINT:
        PaintOnRequest(button, PaintButton);
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_ENABLE:
        return ControlTextMessage(button, *s, PaintButton, message, wParam, lParam);
    case WM_SETFOCUS:
        s->focused = true;
        RepaintNow(button, PaintButton);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus abandons a press: with the flag cleared and the capture released, the
        // later button or key release causes no click.
        s->pressed = false;
        if (GetCapture() == button) ReleaseCapture();
        RepaintNow(button, PaintButton);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click is an ordinary press, so fast clicking loses no clicks.
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(button);
        SetCapture(button);
        SetPressed(button, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button lets it spring up, and dragging back pushes it in again, as long
        // as it holds the capture.
        if (GetCapture() == button) SetPressed(button, Inside(button, lParam));
        return 0;
    case WM_LBUTTONUP:
        // Without the capture the press did not begin here, or was abandoned.
        if (GetCapture() != button) return 0;
        // Capture and pressed look are both given up before Click, because the parent's handler
        // may open another window or destroy this one.
        ReleaseCapture();
        if (s->pressed) {
            SetPressed(button, false);
            Click(button);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            // Bit 30 is set when the key was already down, so auto-repeat does not press the
            // button again.
            if (!(lParam & 0x40000000L)) SetPressed(button, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        // The key clicks on release, and only if the press is still standing.
        if (wParam == VK_SPACE && s->pressed) {
            SetPressed(button, false);
            Click(button);
            return 0;
        }
        break;
    case BM_CLICK_INTERNAL:
        // Clicks without passing through the pressed look, the focus or the capture.
        if (type != BS_GROUPBOX) Click(button);
        return 0;
    case BM_GETCHECK:
        return IsCheckBox(type) ? s->check : 0;
    case BM_SETCHECK:
        if (!IsCheckBox(type)) return 0;
        if (s->check != (UINT)wParam) {
            // The value is stored as given: any nonzero one draws the cross, and BM_GETCHECK
            // returns it unchanged.
            s->check = wParam;
            RepaintNow(button, PaintButton);
        }
        return 0;
    case BM_GETSTATE:
        // The check value and two flags share the result: checked (1) with the focus gives 1 | 8 =
        // 9, and pressed as well gives 13.
        return (LRESULT)(s->check | (s->pressed ? 0x0004 : 0) | (s->focused ? 0x0008 : 0));
    case BM_SETSTATE:
        // Changes the look alone; the parent gets no WM_COMMAND.
        SetPressed(button, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = GetWindowLong(button, GWL_STYLE);
        // Only the type bits are replaced, so visibility, enabling and the other style bits
        // survive. The new type shows at once only when lParam asks for a repaint.
        SetWindowLong(button, GWL_STYLE, (LONG)((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam) RepaintNow(button, PaintButton);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(button, message, wParam, lParam);
}

}  // namespace platform
