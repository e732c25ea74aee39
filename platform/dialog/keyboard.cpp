// IsDialogMessage: the dialog keyboard. Tab and the arrows move the focus,
// Enter and Esc command the default button and Cancel, mnemonics reach the
// control whose text underlines the key. Everything else for the dialog's
// windows is dispatched as usual.
#include "platform/dialog/dialog_internal.h"
#include "platform/text/ansi_case.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// Turns keyboard messages for a dialog's windows into focus moves, commands and mnemonic
// activations. IsDialogMessage first asks the target window, through WM_GETDLGCODE, which keys it
// wants for itself, then offers the message to HandleKeyDown or to the mnemonic search. What
// neither consumes is translated and dispatched here, so the caller must not dispatch a message
// again after TRUE. Handlers run synchronously and may destroy the dialog, which is why it is
// tested again at the end.
std::string TextOf(HWND window) {
    char buffer[256];
    int16_t n = GetWindowText(window, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? (size_t)n : 0);
}

// With a message the window can answer for that very key; a null msg asks only what kind of
// control it is.
UINT DlgCode(HWND window, MSG* msg) {
    return (UINT)SendMessage(window, WM_GETDLGCODE, 0, (LPARAM)msg);
}

// A disabled control refuses with a beep. An id with no control still sends the command, with a
// null handle, so Esc reaches a dialog that has no Cancel button.
void SendCommand(HWND dialog, uint16_t id) {
    HWND control = GetDlgItem(dialog, (int16_t)id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

// A focused push button wins over the dialog's default button; IDOK is the last resort when the
// dialog names no default.
void PressEnter(HWND dialog) {
    HWND focus = DialogChildOf(dialog, GetFocus());
    if (focus && (DlgCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendCommand(dialog, (uint16_t)GetDlgCtrlID(focus));
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    SendCommand(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (uint16_t)IDOK);
}

// The control whose mnemonic is `key`, searched from the one after the focus.
HWND FindMnemonic(HWND dialog, char key) {
    std::vector<HWND> children = ChildrenOf(dialog);
    int n = (int)children.size();
    if (n == 0) return 0;
    HWND focus = DialogChildOf(dialog, GetFocus());
    int start = 0;
    // The search ends with the focused control, so repeated presses cycle through controls that
    // share a letter. With four children and focus on index 1 the order is 2, 3, 0, 1; without a
    // focused child it starts at 0.
    for (int i = 0; i < n; ++i)
        if (children[i] == focus) start = i + 1;
    uint8_t wanted = AnsiUpperChar((uint8_t)key);
    for (int k = 0; k < n; ++k) {
        HWND control = children[(start + k) % n];
        if (!CanTakeFocus(control)) continue;
        UINT code = DlgCode(control, nullptr);
        // SS_NOPREFIX has its meaning only for static controls, hence the test of the dialog code
        // before the style bit is trusted.
        if ((code & DLGC_STATIC) && (GetWindowLong(control, GWL_STYLE) & SS_NOPREFIX) &&
            !(code & DLGC_BUTTON))
            continue;
        char mnemonic = MnemonicOf(TextOf(control));
        if (mnemonic && AnsiUpperChar((uint8_t)mnemonic) == wanted) return control;
    }
    return 0;
}

void ActivateMnemonic(HWND dialog, HWND control) {
    UINT code = DlgCode(control, nullptr);
    if (code & DLGC_STATIC) {
        // A label hands the focus to the control that follows it.
        std::vector<HWND> children = ChildrenOf(dialog);
        // The search runs forward from the label and does not wrap, so a label with no tab stop
        // after it does nothing.
        bool after = false;
        for (HWND child : children) {
            if (after && (GetWindowLong(child, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(child)) {
                SetDialogFocus(dialog, child, true);
                return;
            }
            if (child == control) after = true;
        }
        return;
    }
    SetDialogFocus(dialog, control, true);
    if (code & DLGC_BUTTON) SendMessage(control, BM_CLICK_INTERNAL, 0, 0);
}

// True means the key is used up, even if the focus had nowhere to go; false passes it on to the
// control.
bool HandleKeyDown(HWND dialog, MSG* msg, UINT code) {
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) return false;
        HWND from = DialogChildOf(dialog, msg->hwnd);
        HWND next = GetNextDlgTabItem(dialog, from, GetKeyState(VK_SHIFT) < 0);
        if (next) SetDialogFocus(dialog, next, true);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) return false;
        HWND from = DialogChildOf(dialog, msg->hwnd);
        if (!from) return true;
        bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = from;
        // Labels in a group are passed over: they cannot hold the focus.
        for (size_t guard = 0; guard < 64; ++guard) {
            next = GetNextDlgGroupItem(dialog, next, back);
            if (!next || next == from || !(DlgCode(next, nullptr) & DLGC_STATIC)) break;
        }
        if (next && next != from) SetDialogFocus(dialog, next, true);
        return true;
    }
    case VK_RETURN:
        if (code & DLGC_WANTMESSAGE) return false;
        PressEnter(dialog);
        return true;
    case VK_ESCAPE:
        if (code & DLGC_WANTMESSAGE) return false;
        SendCommand(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

}  // namespace

}  // namespace platform

using namespace platform;

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!msg || !dialog || !IsWindow(dialog) || !DialogStateOf(dialog)) return FALSE;
    if (!IsDialogDescendant(dialog, msg->hwnd)) return FALSE;
    UINT code = DlgCode(msg->hwnd, msg);
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN:
        handled = HandleKeyDown(dialog, msg, code);
        break;
    case WM_CHAR:
        // Plain letters act as mnemonics only where the control does not take characters. Space
        // and control codes are left out, so space still reaches a button.
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && (BYTE)msg->wParam > ' ') {
            if (HWND target = FindMnemonic(dialog, (char)msg->wParam)) {
                ActivateMnemonic(dialog, target);
                handled = true;
            }
        }
        break;
    // With Alt held the control's own wishes are not consulted, so mnemonics work even from a
    // control that wants characters.
    case WM_SYSCHAR:
        if (HWND target = FindMnemonic(dialog, (char)msg->wParam)) {
            ActivateMnemonic(dialog, target);
            handled = true;
        }
        break;
    default:
        break;
    }
    // A consumed key must not be translated, or its WM_CHAR would follow and be acted on a second
    // time.
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    if (IsWindow(dialog)) UpdateDefaultButton(dialog);
    return TRUE;
}
