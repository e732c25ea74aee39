// TranslateMessage: a key press that types a character posts WM_CHAR (or
// WM_SYSCHAR with Alt) right after it.
#include "platform/user/user_internal.h"

using namespace platform::user;

namespace {

// Characters the keyboard gives for keys that type no text of their own.
uint8_t ControlCharacter(WPARAM vk) {
    switch (vk) {
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return 0x09;
    case VK_RETURN:
        return 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z') return (uint8_t)(vk - 'A' + 1);
    return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    uint8_t ch = CharOfKeyMessage(*msg);
    if (ch == 0) ch = ControlCharacter(msg->wParam);
    if (ch == 0) return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    return PostMessage(msg->hwnd, message, ch, msg->lParam);
}
