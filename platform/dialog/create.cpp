// Building a dialog: its frame window, its controls in template order, and
// the WM_INITDIALOG that hands it to the dialog procedure.
#include <map>
#include <memory>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {
// Owns each dialog's state. A pointer from DialogStateOf is good only until the entry is erased,
// which DefDlgProc does on WM_NCDESTROY, so look it up again after any call that may destroy the
// dialog.
std::map<HWND, std::unique_ptr<DialogState>> States;
}

DialogState* DialogStateOf(HWND window) {
    auto it = States.find(window);
    return it == States.end() ? nullptr : it->second.get();
}

void ForgetDialogState(HWND window) { States.erase(window); }
void ForgetAllDialogStates() { States.clear(); }

// Makes the hidden frame window, then its state. The dialog procedure does not see the messages
// sent during creation, since DefDlgProc finds no state yet and leaves them to DefWindowProc.
HWND CreateDialogWindow(HINSTANCE instance, DWORD style, DWORD exStyle, LPCSTR caption,
                        const RECT& clientRect, HWND owner, DLGPROC proc, HFONT font) {
    EnsureDialogClasses();
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    DWORD createStyle = DialogWindowStyle(style);
    NonClientMetrics frame = DialogFrame(style, exStyle);
    // The caller gives the client area, and the window is grown round it: a client left of 100 and
    // right of 300 with frame sides of 4 gives x 96 and width 208.
    int x = clientRect.left - frame.left;
    int y = clientRect.top - frame.top;
    int w = clientRect.right - clientRect.left + frame.left + frame.right;
    int h = clientRect.bottom - clientRect.top + frame.top + frame.bottom;
    HWND dialog =
        CreateWindowEx(exStyle, DialogClassName, caption ? caption : "", createStyle, (int16_t)x,
                       (int16_t)y, (int16_t)w, (int16_t)h, owner, 0, instance, nullptr);
    if (!dialog) return 0;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->font = font ? font : DialogFont();
    BaseUnits units = DialogBaseUnits(state->font);
    state->baseX = units.x;
    state->baseY = units.y;
    States[dialog] = std::move(state);
    return dialog;
}

HWND AddDialogControl(HWND dialog, LPCSTR className, LPCSTR text, DWORD style, uint16_t id,
                      const RECT& rect) {
    DialogState* state = DialogStateOf(dialog);
    // A control is forced to be a child whatever its template style says; WS_POPUP would
    // contradict that.
    HWND control = CreateWindowEx(0, className, text ? text : "", (style | WS_CHILD) & ~WS_POPUP,
                                  rect.left, rect.top, (int16_t)(rect.right - rect.left),
                                  (int16_t)(rect.bottom - rect.top), dialog, (HMENU)id,
                                  (HINSTANCE)GetWindowWord(dialog, GWW_HINSTANCE), nullptr);
    // Sent before WM_INITDIALOG, so the dialog procedure finds its controls already using the
    // dialog's font.
    if (control && state) SendMessage(control, WM_SETFONT, state->font, 0);
    return control;
}

// Call this once all controls exist: it looks among them for the default button and the first tab
// stop.
void StartDialog(HWND dialog, LPARAM initParam, bool showNow) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) return;
    for (HWND child : ChildrenOf(dialog)) {
        // The first child that reports itself as a default push button wins; later ones are not
        // looked at.
        if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            state->defaultId = (uint16_t)GetDlgCtrlID(child);
            state->heavyFramed = child;
            break;
        }
    }
    HWND first = FirstTabStop(dialog);
    // Set before the message, because activation restores focus only in an initialised dialog and
    // the procedure may activate it from within WM_INITDIALOG.
    state->initialised = true;
    LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, initParam);
    // The dialog procedure may have destroyed the dialog while handling WM_INITDIALOG; from here
    // on `state` is not used.
    if (!IsWindow(dialog)) return;
    // A FALSE answer means the procedure has placed the focus itself, so it is left alone.
    if (wantsFocus && first) SetDialogFocus(dialog, first, true);
    if (showNow && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tpl, HWND owner,
                              DLGPROC proc, LPARAM initParam) {
    HFONT font = DialogFont();
    BaseUnits units = DialogBaseUnits(font);
    int bx = units.x, by = units.y;
    // A popup's template position counts from its owner's client area.
    POINT origin{0, 0};
    if (owner) ClientToScreen(owner, &origin);
    RECT client;
    // Template units are quarters of the base width and eighths of the base height: with units of
    // 6 by 13, a cx of 160 becomes 240 pixels and a cy of 100 becomes 162, the fraction dropped.
    client.left = (int16_t)(origin.x + tpl.x * bx / 4);
    client.top = (int16_t)(origin.y + tpl.y * by / 8);
    client.right = (int16_t)(client.left + tpl.cx * bx / 4);
    client.bottom = (int16_t)(client.top + tpl.cy * by / 8);
    HWND dialog =
        CreateDialogWindow(instance, tpl.style, 0, tpl.caption.c_str(), client, owner, proc, font);
    if (!dialog) return 0;
    DialogState* state = DialogStateOf(dialog);
    for (const DialogItemTemplate& item : tpl.items) {
        RECT r;
        r.left = (int16_t)(item.x * state->baseX / 4);
        r.top = (int16_t)(item.y * state->baseY / 8);
        // Position and size are rounded down separately: at base 6, x 5 gives 7 and cx 3 gives 4,
        // so the right edge is 11, not the 12 that 8 units would give.
        r.right = (int16_t)(r.left + item.cx * state->baseX / 4);
        r.bottom = (int16_t)(r.top + item.cy * state->baseY / 8);
        if (!AddDialogControl(dialog, item.className.c_str(), item.text.c_str(), item.style,
                              item.id, r)) {
            // One control that cannot be made fails the whole dialog; destroying the frame takes
            // the controls already made with it.
            DestroyWindow(dialog);
            return 0;
        }
    }
    StartDialog(dialog, initParam, (tpl.style & WS_VISIBLE) != 0);
    // StartDialog may return with the dialog already gone, and the caller must not get a dead
    // handle.
    return IsWindow(dialog) ? dialog : 0;
}

}  // namespace platform
