// F1 in a dialog asks for help: the message-filter hook turns the key into
// the registered help message, posted to the dialog's top-level window.
#include "resources/exports.h"
#include "shell/shell_state.h"

// The dialog box itself, not the control that has the focus: climb while
// the window is a child and has a parent.
static HWND HelpTarget(HWND window) {
    for (;;) {
        if ((GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0) return window;
        HWND parent = (HWND)GetWindowWord(window, GWW_HWNDPARENT);
        if (parent == 0) return window;
        window = parent;
    }
}

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return DefHookProc(code, wParam, lParam, &PreviousMsgFilterHook);
    if (code > 0) return 0;

    const MSG* msg = (const MSG*)lParam;
    // A key-down names its window; one that names none has no dialog to
    // help and goes on down the chain.
    if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_F1 || msg->hwnd == 0)
        return DefHookProc(code, wParam, lParam, &PreviousMsgFilterHook);

    PostMessage(HelpTarget(msg->hwnd), HelpMessageId, 0, 0);
    return 1;
}
