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

}  // namespace

}  // namespace platform

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    using namespace platform;
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Fehler";
    if (TraceSink* sink = CurrentTraceSink()) {
        sink->messageBox(style, title, body);
        int16_t answer = 0;
        if (sink->answerMessageBox(answer)) return answer;
    }
    owner = TopLevelHolder(owner);

    EnsureDialogClasses();
    HFONT font = DialogFont();
    BaseUnits units = DialogBaseUnits(font);
    int bx = units.x, by = units.y;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    HICON icon = IconFor(style);
    int margin = bx * 2;
    int iconSide = icon ? GetSystemMetrics(SM_CXICON) : 0;
    int textLeft = margin + (icon ? iconSide + margin : 0);

    // Measure the text: its own line breaks, and word-wrap at two thirds of the screen.
    int maxTextWidth = std::max(screenW * 2 / 3 - textLeft - margin, bx * 10);
    RECT measured =
        MeasureText(font, body, maxTextWidth, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int textW = std::min<int>(measured.right - measured.left, maxTextWidth);
    int textH = std::max<int>(measured.bottom - measured.top, by);

    int buttonW = bx * 40 / 4, buttonH = by * 14 / 8, gap = bx * 2;
    int buttons = HasCancel(style) ? 2 : 1;
    int rowW = buttons * buttonW + (buttons - 1) * gap;
    int contentH = std::max(textH, iconSide);
    int clientW = std::max(textLeft + textW + margin, rowW + 2 * margin);
    int clientH = margin + contentH + margin + buttonH + margin * 3 / 4;

    DWORD boxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = owner ? 0 : WS_EX_TOPMOST;
    NonClientMetrics frame = DialogFrame(boxStyle, exStyle);
    int windowW = clientW + frame.left + frame.right;
    int windowH = clientH + frame.top + frame.bottom;
    RECT area{0, 0, (int16_t)screenW, (int16_t)screenH};
    if (owner && IsWindow(owner)) GetWindowRect(owner, &area);
    int x = (area.left + area.right - windowW) / 2;
    int y = (area.top + area.bottom - windowH) / 2;
    x = std::clamp(x, 0, std::max(0, screenW - windowW));
    y = std::clamp(y, 0, std::max(0, screenH - windowH));
    RECT client = RectOfSize(x + frame.left, y + frame.top, clientW, clientH);

    HWND box = CreateDialogWindow(0, boxStyle, exStyle, title.c_str(), client, owner,
                                  MessageBoxProc, font);
    if (!box) return 0;
    if (icon) {
        int iconTop = margin + (contentH - iconSide) / 2;
        HWND iconControl =
            AddDialogControl(box, StaticClassName, "", SS_ICON | WS_VISIBLE, IconControlId,
                             RectOfSize(margin, iconTop, iconSide, iconSide));
        if (iconControl) SendMessage(iconControl, STM_SETICON, icon, 0);
    }
    int textTop = margin + (contentH - textH) / 2;
    AddDialogControl(box, StaticClassName, body.c_str(),
                     SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, TextControlId,
                     RectOfSize(textLeft, textTop, clientW - textLeft - margin / 2, textH));
    int buttonX = (clientW - rowW) / 2, buttonY = margin + contentH + margin;
    AddDialogControl(box, ButtonClassName, "OK",
                     BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, IDOK,
                     RectOfSize(buttonX, buttonY, buttonW, buttonH));
    if (HasCancel(style))
        AddDialogControl(box, ButtonClassName, "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
                         IDCANCEL, RectOfSize(buttonX + buttonW + gap, buttonY, buttonW, buttonH));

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
