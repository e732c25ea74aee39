// Moving a window by its caption: follows the pointer until the button is
// released; Esc puts it back.
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {
// Waits in short steps so that the screen stays alive; gives up when no
// input comes for this long (a lost button release).
constexpr uint32_t kStepMs = 50;
constexpr uint32_t kGiveUpMs = 30000;

// Takes the next mouse or keyboard message, waiting at most one step.
// Posted messages, paints and timers stay queued for after the drag.
bool NextInputMessage(MSG* msg) {
    const MessageFilter anyWindow{};
    if (TakeInput(msg, anyWindow, true)) return true;
    return WaitForInput(kStepMs) && TakeInput(msg, anyWindow, true);
}
}  // namespace

void DragByCaption(HWND window, POINT start) {
    RECT origin;
    if (!WindowScreenRect(window, &origin)) return;
    int16_t width = (int16_t)(origin.right - origin.left);
    int16_t height = (int16_t)(origin.bottom - origin.top);
    // The pointer's messages come to the window wherever the pointer goes.
    HWND heldBefore = SetCapture(window);
    uint32_t quiet = 0;
    while (IsWindow(window) && GetCapture() == window) {
        PresentDamage();
        MSG msg;
        if (!NextInputMessage(&msg)) {
            quiet += kStepMs;
            if (quiet >= kGiveUpMs) break;
            continue;
        }
        quiet = 0;
        int16_t left = (int16_t)(origin.left + msg.pt.x - start.x);
        int16_t top = (int16_t)(origin.top + msg.pt.y - start.y);
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == window) {
            MoveWindow(window, left, top, width, height, TRUE);
            UpdateWindow(window);
        } else if (msg.message == WM_LBUTTONUP && msg.hwnd == window) {
            MoveWindow(window, left, top, width, height, TRUE);
            break;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            MoveWindow(window, origin.left, origin.top, width, height, TRUE);
            break;
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (GetCapture() == window) ReleaseCapture();
    if (heldBefore) SetCapture(heldBefore);
}

}  // namespace platform::user
