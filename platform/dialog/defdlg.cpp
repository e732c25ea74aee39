// DefDlgProc: the window procedure of the dialog class. It offers every
// message to the dialog procedure first; what that leaves (FALSE) gets the
// dialog manager's default handling.
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/user/look.h"
#include "platform/user/nonclient.h"

namespace platform {

namespace {

// Messages whose answer is the dialog procedure's value itself.
bool AnswerIsTheValue(UINT message) {
    // For these a plain "handled" would lose the result, such as a brush or the wish for focus, so
    // DefDlgProc returns the value.
    return message == WM_CTLCOLOR || message == WM_INITDIALOG || message == WM_GETDLGCODE;
}

HBRUSH DefaultCtlColor(HDC dc) {
    SetTextColor(dc, ColourWindowText);
    SetBkColor(dc, ColourWindow);
    return (HBRUSH)GetStockObject(WHITE_BRUSH);
}

void EraseDialog(HWND dialog, HDC dc) {
    // The dialog sends this to itself, which gives its procedure the chance to choose the
    // background brush before the default white one is used.
    HBRUSH brush = (HBRUSH)SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG));
    if (!brush) brush = DefaultCtlColor(dc);
    RECT r;
    GetClientRect(dialog, &r);
    FillRect(dc, &r, brush);
}

// Falls back to the first tab stop when the remembered control is gone, disabled or no longer
// inside this dialog.
void FocusSavedControl(HWND dialog, DialogState* state) {
    HWND control = state->focusControl;
    if (!control || !IsWindow(control) || !IsDialogDescendant(dialog, control) ||
        !IsWindowEnabled(control)) {
        control = FirstTabStop(dialog);
    }
    if (control) SetDialogFocus(dialog, control, false);
}

LRESULT DefaultHandling(HWND dialog, DialogState* state, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        EraseDialog(dialog, (HDC)wParam);
        return 1;
    case WM_CTLCOLOR:
        return DefaultCtlColor((HDC)wParam);
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Closing only posts the Cancel command, even with no Cancel button; the dialog procedure
        // decides whether the dialog ends. A disabled Cancel button refuses the close with a beep.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_SETFOCUS:
        FocusSavedControl(dialog, state);
        return 0;
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) {
            HWND focus = GetFocus();
            // Remembers the direct child, not the inner window that has the focus, for example the
            // list box itself when a window inside it is focused.
            if (focus && focus != dialog && IsDialogDescendant(dialog, focus))
                state->focusControl = DialogChildOf(dialog, focus);
        } else if (state->initialised) {
            FocusSavedControl(dialog, state);
        }
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word of lParam means wParam is the control itself; otherwise wParam is a
        // direction, nonzero for the previous tab stop.
        if (LOWORD(lParam)) {
            target = (HWND)wParam;
        } else {
            HWND from = DialogChildOf(dialog, GetFocus());
            target = GetNextDlgTabItem(dialog, from, wParam != 0);
        }
        if (target && IsDialogDescendant(dialog, target)) SetDialogFocus(dialog, target, true);
        return 0;
    }
    case DM_GETDEFID:
        // The high word tells a real id from none: id 1 comes back as MAKELONG(1, DC_HASDEFID),
        // and no default as plain 0.
        return state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        state->defaultId = wParam;
        UpdateDefaultButton(dialog);
        return TRUE;
    case WM_SETFONT:
        state->font = (HFONT)wParam;
        return 0;
    case WM_GETFONT:
        return state->font;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
        // The new caption lies outside the client area, so the frame is repainted here, in the
        // colours of its present active state.
        if (IsWindowVisible(dialog)) PaintNonClient(dialog, GetActiveWindow() == dialog);
        return r;
    }
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
        RemoveModelessDialog(dialog);
        // Frees `state`, so it comes last and the result is taken beforehand.
        ForgetDialogState(dialog);
        return r;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

}  // namespace

}  // namespace platform

using namespace platform;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(dialog);
    // Taken during creation, before CreateDialogWindow has stored the state, and after the state
    // is forgotten.
    if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    if (state->proc) {
        BOOL answer = state->proc(dialog, message, wParam, lParam);
        if (AnswerIsTheValue(message)) {
            // A FALSE from WM_INITDIALOG is an answer in itself, while a 0 for the other two asks
            // for the default. The WORD cast keeps the low 16 bits without sign extension, so a
            // brush handle of 0x8001 stays 0x8001.
            if (answer || message == WM_INITDIALOG) return (LRESULT)(WORD)answer;
        } else if (answer) {
            // Handled: the default handling is skipped and the answer is 0, so
            // a handled WM_NCACTIVATE keeps the dialog active.
            return 0;
        }
        // The procedure may have destroyed the dialog and with it the state, so the old pointer
        // cannot be trusted.
        state = DialogStateOf(dialog);
        if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    } else if (message == WM_INITDIALOG) {
        // With no procedure to place the focus, TRUE lets StartDialog set it.
        return TRUE;
    }
    return DefaultHandling(dialog, state, message, wParam, lParam);
}
