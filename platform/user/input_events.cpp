// Backend events become input messages when the queue takes them, so that
// they go where focus and capture are at that moment.
#include <cstdlib>
#include <deque>

#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

constexpr UINT kNcLButtonDblClk = 0x00A3;
// A second press of the same button within this time and distance is a double click.
constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickPixels = 4;

std::deque<BackendEvent> raw;

uint16_t modifiers = 0;
bool keyDown[256] = {};
int buttonsHeld = 0;  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON

struct LastPress {
    HWND window = 0;
    int button = 0;
    uint32_t time = 0;
    int x = 0;
    int y = 0;
} lastPress;

// The last key press taken, for TranslateMessage to find its character. It
// may be a password's: handed out once, and forgotten at the next release.
struct LastKey {
    MSG msg{};
    uint8_t ch = 0;
} lastKey;

int ButtonFlag(int button) {
    switch (button) {
    case ButtonLeft:
        return MK_LBUTTON;
    case ButtonRight:
        return MK_RBUTTON;
    case ButtonMiddle:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

UINT ClientButtonMessage(int button, bool down) {
    switch (button) {
    case ButtonLeft:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case ButtonRight:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case ButtonMiddle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

WPARAM MouseKeys() {
    WPARAM keys = (WPARAM)buttonsHeld;
    if (modifiers & ModShift) keys |= MK_SHIFT;
    if (modifiers & ModCtrl) keys |= MK_CONTROL;
    return keys;
}

// Fills in the message number, wParam and lParam of a key event.
void KeyMessage(const BackendEvent& e, bool down, MSG* msg) {
    bool alt = (e.modifiers & ModAlt) || e.vk == VK_MENU;
    bool ctrl = (e.modifiers & ModCtrl) != 0;
    bool sys = e.vk == VK_F10 || (alt && !ctrl);
    bool wasDown = e.vk < 256 && keyDown[e.vk];
    DWORD flags = 1u | ((DWORD)e.scanCode << 16);
    if (e.extended) flags |= 1u << 24;
    if (alt) flags |= 1u << 29;
    if (down) {
        if (e.repeat || wasDown) flags |= 1u << 30;
    } else {
        flags |= (1u << 30) | (1u << 31);
    }
    msg->message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    msg->wParam = e.vk;
    msg->lParam = (LPARAM)flags;
}

HWND KeyboardTarget() {
    HWND target = FocusWindow();
    if (!target) target = ActiveWindow();
    if (!target || !IsWindowEnabled(target)) return 0;
    return target;
}

// The press repeats the last one soon and near enough. In the client area
// only windows whose class asks for double-clicks get them.
bool IsDoubleClick(HWND window, const BackendEvent& e, uint32_t now, bool client) {
    Window* w = Find(window);
    if (client && (!w || !w->cls || !(w->cls->style & CS_DBLCLKS))) return false;
    return lastPress.window == window && lastPress.button == e.button &&
           now - lastPress.time < kDoubleClickMs &&
           std::abs(e.x - lastPress.x) <= kDoubleClickPixels &&
           std::abs(e.y - lastPress.y) <= kDoubleClickPixels;
}

// Builds the mouse message for the event; false when it goes nowhere. With
// `remove` the side effects of taking it happen: WM_SETCURSOR, activation.
bool MouseMessage(const BackendEvent& e, bool remove, MSG* msg) {
    POINT screen{(int16_t)e.x, (int16_t)e.y};
    bool down = e.kind == EventKind::ButtonDown;
    bool motion = e.kind == EventKind::Motion;
    uint32_t now = Now();
    HWND target = GetCapture();
    int16_t hit = HTCLIENT;
    if (!target) {
        HWND disabledTop = 0;
        target = WindowAt(screen, &disabledTop);
        if (!target) {
            if (remove && down && disabledTop) ClickActivate(disabledTop);
            return false;
        }
        hit = (int16_t)Send(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (!Find(target)) return false;
    }
    UINT message = 0;
    bool client = hit == HTCLIENT || GetCapture() == target;
    bool dbl = false;
    if (motion) {
        message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    } else if (client) {
        message = ClientButtonMessage(e.button, down);
        dbl = down && IsDoubleClick(target, e, now, true);
        if (dbl) message += 2;  // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    } else if (e.button == ButtonLeft) {
        message = down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
        dbl = down && IsDoubleClick(target, e, now, false);
        if (dbl) message = kNcLButtonDblClk;
    }
    if (message == 0) return false;

    if (remove) {
        if (!GetCapture()) Send(target, WM_SETCURSOR, target, MAKELPARAM(hit, message));
        if (!Find(target)) return false;
        if (down) {
            HWND top = TopLevelOf(target);
            if (top != ActiveWindow()) ClickActivate(top);
            if (!Find(target)) return false;
            if (dbl)
                lastPress = LastPress{};
            else
                lastPress = LastPress{target, e.button, now, e.x, e.y};
        }
    }
    msg->hwnd = target;
    msg->message = message;
    if (client) {
        POINT local = screen;
        ScreenToClient(target, &local);
        msg->wParam = MouseKeys();
        msg->lParam = MAKELPARAM(local.x, local.y);
    } else {
        msg->wParam = (WPARAM)hit;
        msg->lParam = MAKELPARAM(screen.x, screen.y);
    }
    msg->time = now;
    msg->pt = screen;
    return true;
}

// The wheel turns for the window under the pointer (or the one holding the
// capture); its parents get what it leaves through DefWindowProc.
bool WheelMessage(const BackendEvent& e, MSG* msg) {
    POINT screen{(int16_t)e.x, (int16_t)e.y};
    HWND target = GetCapture();
    if (!target) target = WindowAt(screen, nullptr);
    if (!target || e.wheel == 0) return false;
    msg->hwnd = target;
    msg->message = WM_MOUSEWHEEL;
    msg->wParam = (WPARAM)(int16_t)(e.wheel * WHEEL_DELTA);
    msg->lParam = MAKELPARAM(screen.x, screen.y);
    msg->time = Now();
    msg->pt = screen;
    return true;
}

// Applies the event to the key and button state as the program sees it.
void Track(const BackendEvent& e) {
    modifiers = e.modifiers;
    switch (e.kind) {
    case EventKind::KeyDown:
        if (e.vk < 256) keyDown[e.vk] = true;
        break;
    case EventKind::KeyUp:
        if (e.vk < 256) keyDown[e.vk] = false;
        break;
    case EventKind::ButtonDown:
        buttonsHeld |= ButtonFlag(e.button);
        break;
    case EventKind::ButtonUp:
        buttonsHeld &= ~ButtonFlag(e.button);
        break;
    default:
        break;
    }
}

HWND WindowOwningNative(NativeId native) {
    for (HWND h : TopLevelWindowsInZOrder()) {
        Window* w = Find(h);
        if (w && w->native == native && w->host == 0) return h;
    }
    return 0;
}

// Events that make no message are handled where the queue meets them.
void HandleWindowEvent(const BackendEvent& e) {
    switch (e.kind) {
    case EventKind::FocusGained:
        OnNativeFocus(e.window, true);
        break;
    case EventKind::FocusLost:
        OnNativeFocus(e.window, false);
        break;
    case EventKind::CloseRequest: {
        HWND top = WindowOwningNative(e.window);
        if (top && IsWindowEnabled(top)) Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    case EventKind::Exposed: {
        RECT bounds;
        if (NativeBounds(e.window, &bounds)) AddDamage(e.window, bounds);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void QueueBackendEvent(const BackendEvent& event) {
    // Input that reaches a cover without its grab is not the user's alone:
    // keys may go to another program while the pointer still comes here. It
    // is dropped, so that no prompt opens that would not see what is typed.
    const bool input = event.kind != EventKind::FocusGained && event.kind != EventKind::FocusLost &&
                       event.kind != EventKind::CloseRequest && event.kind != EventKind::Exposed;
    if (input && CoverLacksGrab()) return;
    raw.push_back(event);
}

namespace {

// Set when a wait for the backend has just ended without input: the look
// that follows need not ask again (which costs system calls).
bool waitedInVain = false;

// The one caller of the backend's waitEvent; false when it had nothing. Only
// when no event is waiting here, and one at a time: the backend may make more
// input each time it finds none left (a test script).
bool AskBackend(uint32_t timeoutMs) {
    if (!raw.empty()) return true;
    if (!HasBackend()) return false;
    BackendEvent event;
    if (!CurrentBackend().waitEvent(event, timeoutMs)) return false;
    QueueBackendEvent(event);
    return true;
}

}  // namespace

bool WaitForInput(uint32_t timeoutMs) {
    waitedInVain = !AskBackend(timeoutMs);
    return !raw.empty();
}

void LookForInput() {
    if (!waitedInVain) AskBackend(0);
    waitedInVain = false;
}

bool TakeInput(MSG* msg, const MessageFilter& filter, bool remove) {
    while (!raw.empty()) {
        BackendEvent e = raw.front();
        MSG m{};
        bool made = false;
        switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            m.hwnd = KeyboardTarget();
            made = m.hwnd != 0;
            if (made) KeyMessage(e, e.kind == EventKind::KeyDown, &m);
            m.time = Now();
            m.pt = CursorNow();
            break;
        case EventKind::Motion:
        case EventKind::ButtonDown:
        case EventKind::ButtonUp:
            // Button state first: a press carries its own button in wParam.
            {
                int held = buttonsHeld;
                uint16_t mods = modifiers;
                Track(e);
                made = MouseMessage(e, remove, &m);
                if (!remove) {
                    buttonsHeld = held;
                    modifiers = mods;
                }
            }
            break;
        case EventKind::Wheel:
            made = WheelMessage(e, &m);
            break;
        default:
            if (!remove) return false;
            raw.pop_front();
            HandleWindowEvent(e);
            continue;
        }
        if (!made) {
            if (!remove) return false;
            raw.pop_front();
            Track(e);
            continue;
        }
        if (!filter.Matches(m)) return false;
        if (remove) {
            raw.pop_front();
            if (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp) Track(e);
            if (e.kind == EventKind::KeyDown) lastKey = LastKey{m, e.ch};
            if (e.kind == EventKind::KeyUp) lastKey = LastKey{};
        }
        *msg = m;
        return true;
    }
    return false;
}

uint8_t CharOfKeyMessage(const MSG& msg) {
    const MSG& k = lastKey.msg;
    if (k.message != msg.message || k.wParam != msg.wParam || k.lParam != msg.lParam) return 0;
    const uint8_t ch = lastKey.ch;
    lastKey = LastKey{};
    return ch;
}

void ResetInput() {
    raw.clear();
    waitedInVain = false;
    modifiers = 0;
    for (bool& k : keyDown) k = false;
    buttonsHeld = 0;
    lastPress = LastPress{};
    lastKey = LastKey{};
}

int16_t KeyStateOf(int16_t vk) {
    bool down = false;
    switch (vk) {
    case VK_SHIFT:
        down = modifiers & ModShift;
        break;
    case VK_CONTROL:
        down = modifiers & ModCtrl;
        break;
    case VK_MENU:
        down = modifiers & ModAlt;
        break;
    case VK_LBUTTON:
        down = buttonsHeld & MK_LBUTTON;
        break;
    case VK_RBUTTON:
        down = buttonsHeld & MK_RBUTTON;
        break;
    case VK_MBUTTON:
        down = buttonsHeld & MK_MBUTTON;
        break;
    default:
        down = vk >= 0 && vk < 256 && keyDown[vk];
        break;
    }
    return down ? (int16_t)0x8000 : 0;
}

}  // namespace platform::user
