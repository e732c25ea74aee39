// TranslateMessage: a key press that types a character posts WM_CHAR (or
// WM_SYSCHAR with Alt) right after it.
#include "platform/control_character.h"
#include "platform/user/user_internal.h"

using namespace platform::user;

namespace {

// The modifiers as the key messages so far have left them.
uint16_t HeldModifiers() {
    uint16_t held = 0;
    if (GetKeyState(VK_CONTROL) < 0) held |= platform::ModCtrl;
    if (GetKeyState(VK_MENU) < 0) held |= platform::ModAlt;
    return held;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    uint8_t ch = CharOfKeyMessage(*msg);
    if (ch == 0) ch = platform::ControlCharacter(msg->wParam, HeldModifiers());
    if (ch == 0) return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    return PostMessage(msg->hwnd, message, ch, msg->lParam);
}
