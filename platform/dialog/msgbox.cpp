// MessageBox: a dialog built in code from the text, sized to it, with an
// icon for the stop and exclamation styles, run in the ordinary modal loop.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/trace.h"
#include "platform/user/look.h"
#include "platform/user/monitors.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

constexpr uint16_t IconControlId = 20;
constexpr uint16_t TextControlId = 0xFFFF;

struct BoxInfo {
    UINT style = 0;
    HWND owner = 0;
};

HICON IconFor(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return LoadIcon(0, IDI_HAND);
    case MB_ICONEXCLAMATION:
        return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONQUESTION:
        return LoadIcon(0, IDI_QUESTION);
    case MB_ICONASTERISK:
        return LoadIcon(0, IDI_ASTERISK);
    default:
        return 0;
    }
}

bool HasCancel(UINT style) { return (style & 0x000F) == MB_OKCANCEL; }

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const BoxInfo* info = (const BoxInfo*)WindowClassData(box);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowClassData(box, (void*)lParam);
        return TRUE;
    case WM_CTLCOLOR:
        // The owner may colour its message boxes (CTLCOLOR_MSGBOX).
        if (info && info->owner && IsWindow(info->owner) && HIWORD(lParam) != CTLCOLOR_BTN)
            return (BOOL)SendMessage(info->owner, WM_CTLCOLOR, wParam,
                                     MAKELPARAM(LOWORD(lParam), CTLCOLOR_MSGBOX));
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(box, (info && !HasCancel(info->style)) ? IDOK : IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The monitor a box goes on, and what it is centred over there: its owner,
// or with no owner, or one that covers the monitor holding the pointer (the
// saver's window over every monitor), the middle of that monitor.
struct BoxPlace {
    RECT monitor{};
    RECT centreOf{};
};

BoxPlace PlaceFor(HWND owner) {
    BoxPlace place;
    place.monitor = PointerMonitorArea();
    place.centreOf = place.monitor;
    if (!owner || !IsWindow(owner)) return place;
    RECT o;
    GetWindowRect(owner, &o);
    const RECT& m = place.monitor;
    if (o.left <= m.left && o.top <= m.top && o.right >= m.right && o.bottom >= m.bottom)
        return place;
    place.centreOf = o;
    place.monitor = MonitorAreaUnder(o);
    return place;
}

// Where a box and its controls go: the client area on the screen, the
// controls within it. Worked out before any window is made.
struct BoxLayout {
    HFONT font = 0;
    HICON icon = 0;  // 0: no icon
    bool cancel = false;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    RECT client{};  // screen coordinates
    RECT iconRect{}, textRect{}, okRect{}, cancelRect{};
};

// Sizes the box to its text (its own line breaks, and word-wrap at two
// thirds of its monitor) and lays out its controls; the client area is put
// at 0, 0 until PlaceBox moves it.
BoxLayout MeasureBox(HWND owner, const BoxPlace& place, const std::string& body, UINT style) {
    BoxLayout layout;
    layout.font = DialogFont();
    layout.icon = IconFor(style);
    layout.cancel = HasCancel(style);
    layout.exStyle = owner ? 0 : WS_EX_TOPMOST;
    const BaseUnits units = DialogBaseUnits(layout.font);
    const int bx = units.x, by = units.y;
    const int monitorW = place.monitor.right - place.monitor.left;
    const int margin = bx * 2;
    const int iconSide = layout.icon ? GetSystemMetrics(SM_CXICON) : 0;
    const int textLeft = margin + (layout.icon ? iconSide + margin : 0);

    const int maxTextWidth = std::max(monitorW * 2 / 3 - textLeft - margin, bx * 10);
    const RECT measured =
        MeasureText(layout.font, body, maxTextWidth, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    const int textW = std::min<int>(measured.right - measured.left, maxTextWidth);
    const int textH = std::max<int>(measured.bottom - measured.top, by);

    const int buttonW = bx * 40 / 4, buttonH = by * 14 / 8, gap = bx * 2;
    const int buttons = layout.cancel ? 2 : 1;
    const int rowW = buttons * buttonW + (buttons - 1) * gap;
    const int contentH = std::max(textH, iconSide);
    const int clientW = std::max(textLeft + textW + margin, rowW + 2 * margin);
    const int clientH = margin + contentH + margin + buttonH + margin * 3 / 4;

    layout.iconRect = RectOfSize(margin, margin + (contentH - iconSide) / 2, iconSide, iconSide);
    layout.textRect = RectOfSize(textLeft, margin + (contentH - textH) / 2,
                                 clientW - textLeft - margin / 2, textH);
    const int buttonX = (clientW - rowW) / 2, buttonY = margin + contentH + margin;
    layout.okRect = RectOfSize(buttonX, buttonY, buttonW, buttonH);
    layout.cancelRect = RectOfSize(buttonX + buttonW + gap, buttonY, buttonW, buttonH);

    layout.client = RectOfSize(0, 0, clientW, clientH);
    return layout;
}

// Centres the box where its place says and keeps it on that monitor.
void PlaceBox(BoxLayout& layout, const BoxPlace& place) {
    const int clientW = layout.client.right - layout.client.left;
    const int clientH = layout.client.bottom - layout.client.top;
    const NonClientMetrics frame = DialogFrame(layout.style, layout.exStyle);
    const int windowW = clientW + frame.left + frame.right;
    const int windowH = clientH + frame.top + frame.bottom;
    const RECT& m = place.monitor;
    int x = (place.centreOf.left + place.centreOf.right - windowW) / 2;
    int y = (place.centreOf.top + place.centreOf.bottom - windowH) / 2;
    x = std::clamp<int>(x, m.left, std::max<int>(m.left, m.right - windowW));
    y = std::clamp<int>(y, m.top, std::max<int>(m.top, m.bottom - windowH));
    layout.client = RectOfSize(x + frame.left, y + frame.top, clientW, clientH);
}

// The box's window and controls, not yet shown; 0 when the window cannot be made.
HWND BuildBox(const BoxLayout& layout, HWND owner, const std::string& title,
              const std::string& body) {
    HWND box = CreateDialogWindow(0, layout.style, layout.exStyle, title.c_str(), layout.client,
                                  owner, MessageBoxProc, layout.font);
    if (!box) return 0;
    if (layout.icon) {
        HWND iconControl = AddDialogControl(box, StaticClassName, "", SS_ICON | WS_VISIBLE,
                                            IconControlId, layout.iconRect);
        if (iconControl) SendMessage(iconControl, STM_SETICON, layout.icon, 0);
    }
    AddDialogControl(box, StaticClassName, body.c_str(),
                     SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, TextControlId, layout.textRect);
    AddDialogControl(box, ButtonClassName, "OK",
                     BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, IDOK, layout.okRect);
    if (layout.cancel)
        AddDialogControl(box, ButtonClassName, "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
                         IDCANCEL, layout.cancelRect);
    return box;
}

// Shows the box and runs it modally, with the owner (and for task- and
// system-modal boxes every other top-level window) disabled meanwhile.
int16_t RunBox(HWND box, HWND owner, UINT style) {
    BoxInfo info{style, owner};
    StartDialog(box, (LPARAM)&info, false);
    std::vector<HWND> disable;
    if (owner) disable.push_back(owner);
    if (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) {
        for (HWND window : TopLevelWindowsInZOrder())
            if (window != box) disable.push_back(window);
    }
    if (style & MB_ICONMASK) MessageBeep(style & MB_ICONMASK);
    return RunModalDialog(box, disable);
}

}  // namespace

}  // namespace platform

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    using namespace platform;
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "Fehler";
    if (TraceSink* sink = CurrentTraceSink()) {
        sink->messageBox(style, title, body);
        int16_t answer = 0;
        if (sink->answerMessageBox(answer)) return answer;
    }
    owner = TopLevelHolder(owner);
    EnsureDialogClasses();
    const BoxPlace place = PlaceFor(owner);
    BoxLayout layout = MeasureBox(owner, place, body, style);
    PlaceBox(layout, place);
    HWND box = BuildBox(layout, owner, title, body);
    return box ? RunBox(box, owner, style) : 0;
}
