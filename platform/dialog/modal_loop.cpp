// DialogBox: a dialog run modally in a message loop nested inside the
// caller. The loop is an ordinary pump, so the program's other windows keep
// their messages (the saver's timer ticks on behind the password prompt).
#include <algorithm>

#include "platform/dialog/dialog_internal.h"
#include "platform/kernel.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

bool OfferToDialogs(HWND modal, MSG* msg) {
    if (IsDialogMessage(modal, msg)) return true;
    for (HWND modeless : ModelessDialogs()) {
        if (IsWindow(modeless) && IsDialogMessage(modeless, msg)) return true;
    }
    return false;
}

}  // namespace

int16_t RunModalDialog(HWND dialog, const std::vector<HWND>& disable) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) return -1;
    state->modal = true;
    std::vector<HWND> disabled;
    for (HWND window : disable) {
        if (window && IsWindow(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled.push_back(window);
        }
    }
    if (!state->ended && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    while (IsWindow(dialog) && !(state = DialogStateOf(dialog))->ended) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The program is quitting: end the dialog and leave the quit for the outer loop.
            PostQuitMessage((int16_t)msg.wParam);
            state->result = 0;
            break;
        }
        if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
        if (!OfferToDialogs(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    state = DialogStateOf(dialog);
    int16_t result = state ? state->result : 0;
    // Enabled again before the dialog goes, so that activation returns to the owner.
    for (HWND window : disabled) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace platform

using namespace platform;

int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    HRSRC resource = FindResource(instance, templateName, RT_DIALOG);
    if (!resource) return -1;
    HGLOBAL handle = LoadResource(instance, resource);
    const uint8_t* bytes = handle ? (const uint8_t*)LockResource(handle) : nullptr;
    DialogTemplate tpl;
    bool parsed = bytes && ParseDialogTemplate(bytes, SizeofResource(instance, resource), &tpl);
    if (handle) FreeResource(handle);
    if (!parsed) return -1;
    // The owner of a dialog is always a top-level window.
    owner = TopLevelHolder(owner);
    HWND dialog = CreateDialogFromTemplate(instance, tpl, owner, proc, initParam);
    if (!dialog) return -1;
    return RunModalDialog(dialog, {owner});
}

int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

void EndDialog(HWND dialog, int16_t result) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) return;
    state->ended = true;
    state->result = result;
    // A modeless dialog has no loop to end: it goes at once.
    const std::vector<HWND>& modeless = ModelessDialogs();
    if (std::find(modeless.begin(), modeless.end(), dialog) != modeless.end()) {
        RemoveModelessDialog(dialog);
        DestroyWindow(dialog);
    }
}
