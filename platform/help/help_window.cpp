#include "platform/help/help_window.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

constexpr uint16_t TextId = 100;
HWND HelpWindow = 0;

BOOL HelpDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            CloseHelpWindow();
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        if (HelpWindow == window) HelpWindow = 0;
        return FALSE;
    default:
        return FALSE;
    }
}

HWND RootOwner(HWND window) {
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    while (window && OwnerOf(window)) window = OwnerOf(window);
    return window;
}

RECT Rect(int left, int top, int width, int height) {
    return RECT{(int16_t)left, (int16_t)top, (int16_t)(left + width), (int16_t)(top + height)};
}

}  // namespace

void ForgetHelpWindow() { HelpWindow = 0; }

HWND CurrentHelpWindow() { return IsWindow(HelpWindow) ? HelpWindow : 0; }

void CloseHelpWindow() {
    HWND window = CurrentHelpWindow();
    HelpWindow = 0;
    if (window) {
        RemoveModelessDialog(window);
        DestroyWindow(window);
    }
}

bool ShowHelpWindow(HWND caller, const HelpTopic& topic) {
    CloseHelpWindow();
    EnsureDialogClasses();
    HFONT font = DialogFont();
    int16_t bx = 6, by = 13;
    FontBaseUnits(font, &bx, &by);
    if (bx <= 0 || by <= 0) {
        bx = 6;
        by = 13;
    }
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int margin = bx * 2;
    int textW = std::min(bx * 60, screenW - 4 * margin);
    HDC dc = GetDC(GetDesktopWindow());
    SelectObject(dc, font);
    RECT measured{0, 0, (int16_t)textW, 0};
    DrawText(dc, topic.text.c_str(), (int16_t)topic.text.size(), &measured,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ReleaseDC(GetDesktopWindow(), dc);
    int buttonW = bx * 50 / 4, buttonH = by * 14 / 8;
    int maxTextH = screenH * 3 / 4;
    int textH = std::clamp<int>(measured.bottom - measured.top, by, maxTextH);
    int clientW = textW + 2 * margin;
    int clientH = margin + textH + margin + buttonH + margin;

    // A help window for the full-screen saver lives inside it, above the show.
    HWND root = RootOwner(caller);
    bool insideSaver = root && (GetWindowLong(root, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND owner = insideSaver ? root : 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = insideSaver ? WS_EX_TOPMOST : 0;
    NonClientMetrics frame = NonClientFor(style, exStyle | WS_EX_DLGMODALFRAME);
    int windowW = clientW + frame.left + frame.right;
    int x = std::max(0, screenW - windowW - margin);
    int y = margin;
    std::string caption = "Hilfe";
    if (!topic.title.empty()) caption += " - " + topic.title;
    HWND window = CreateDialogWindow(0, style, exStyle, caption.c_str(),
                                     Rect(x + frame.left, y + frame.top, clientW, clientH), owner,
                                     HelpDialogProc, font);
    if (!window) return false;
    AddDialogControl(window, StaticClassName, topic.text.c_str(),
                     SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, TextId,
                     Rect(margin, margin, textW, textH));
    AddDialogControl(window, ButtonClassName, "Schlie&\xDF" "en",
                     BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, IDOK,
                     Rect((clientW - buttonW) / 2, margin + textH + margin, buttonW, buttonH));
    HelpWindow = window;
    AddModelessDialog(window);
    StartDialog(window, 0, true);
    if (!IsWindow(window)) {
        HelpWindow = 0;
        return false;
    }
    return true;
}

}  // namespace platform
