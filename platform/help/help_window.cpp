#include "platform/help/help_window.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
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
    BaseUnits units = DialogBaseUnits(font);
    int bx = units.x, by = units.y;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int margin = bx * 2;
    int textW = std::min(bx * 60, screenW - 4 * margin);
    RECT measured = MeasureText(font, topic.text, textW, DT_WORDBREAK | DT_NOPREFIX);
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
    NonClientMetrics frame = DialogFrame(style, exStyle);
    int windowW = clientW + frame.left + frame.right;
    int x = std::max(0, screenW - windowW - margin);
    int y = margin;
    std::string caption = "Hilfe";
    if (!topic.title.empty()) caption += " - " + topic.title;
    RECT client = RectOfSize(x + frame.left, y + frame.top, clientW, clientH);
    HWND window = CreateDialogWindow(0, style, exStyle, caption.c_str(), client, owner,
                                     HelpDialogProc, font);
    if (!window) return false;
    AddDialogControl(window, StaticClassName, topic.text.c_str(),
                     SS_LEFT | SS_NOPREFIX | WS_VISIBLE | WS_GROUP, TextId,
                     RectOfSize(margin, margin, textW, textH));
    AddDialogControl(window, ButtonClassName, "Schlie&\xDF" "en",
                     BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, IDOK,
                     RectOfSize((clientW - buttonW) / 2, margin + textH + margin, buttonW,
                                buttonH));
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
