// The dialog item functions: controls found by id, their texts and checks.

#include "platform/dialog/dialog_internal.h"
#include "platform/user/window_internal.h"

// Finds a dialog's controls by id and reads, writes or messages them. GetDlgItem walks the
// dialog's children and returns the first match, so with duplicate ids the earlier child wins. The
// other functions that take an id go through it and return 0, or send nothing, when no child
// matches.
HWND GetDlgItem(HWND dialog, int16_t id) {
    if (!dialog || !IsWindow(dialog)) return 0;
    for (HWND child : platform::ChildrenOf(dialog)) {
        if ((int16_t)GetWindowWord(child, GWW_ID) == id) return child;
    }
    return 0;
}

int16_t GetDlgCtrlID(HWND control) {
    if (!control || !IsWindow(control)) return 0;
    return (int16_t)GetWindowWord(control, GWW_ID);
}

int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control leaves an empty string, not stale bytes, provided there is room for
        // the terminator.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, (WPARAM)check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    return (UINT)SendMessage(control, BM_GETCHECK, 0, 0);
}

void MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect) return;
    // Four horizontal or eight vertical dialog units make one base unit. With this fallback, left
    // 10 becomes 60 / 4 = 15 and top 10 becomes 130 / 8 = 16, the fraction dropped.
    int16_t bx = 6, by = 13;
    if (platform::DialogState* state = platform::DialogStateOf(dialog)) {
        bx = state->baseX;
        by = state->baseY;
    }
    rect->left = (int16_t)(rect->left * bx / 4);
    rect->right = (int16_t)(rect->right * bx / 4);
    rect->top = (int16_t)(rect->top * by / 8);
    rect->bottom = (int16_t)(rect->bottom * by / 8);
}
