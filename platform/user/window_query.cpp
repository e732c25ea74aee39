// Window longs and words, visibility and relations between windows, class data.
#include <cstring>

#include "platform/user/layout_generation.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

using namespace platform;
using namespace platform::user;

namespace {

// Reads and changes what a window's record holds: styles, extra bytes, class data, the enabled
// state and its ties to other windows. The functions that take a window look its handle up first
// and give 0, FALSE, null or an empty list when it is unknown. Walks up the parents go on only
// while the window is a child, so they end at its top-level window and do not cross to an owner.
bool ExtraRange(const Window& w, int16_t index, size_t size) {
    return index >= 0 && (size_t)index + size <= w.extra.size();
}

}  // namespace

LONG GetWindowLong(HWND window, int16_t index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return (LONG)w->style;
    case GWL_EXSTYLE:
        return (LONG)w->exStyle;
    default:
        break;
    }
    // With 6 extra bytes a LONG fits at index 2 (2 + 4 = 6) but not at 3. Negative indexes without
    // a case above also end here with 0.
    if (!ExtraRange(*w, index, 4)) return 0;
    LONG value;
    // Copied bytewise because the index need not be aligned for a LONG.
    std::memcpy(&value, w->extra.data() + index, 4);
    return value;
}

LONG SetWindowLong(HWND window, int16_t index, LONG value) {
    Window* w = Find(window);
    if (!w) return 0;
    LONG old = 0;
    switch (index) {
    case GWL_STYLE:
        old = (LONG)w->style;
        // Only the bits change: setting WS_VISIBLE this way sends no message, attaches no native
        // window and paints nothing, unlike ShowWindow.
        w->style = (DWORD)value;
        LayoutChanged();
        return old;
    case GWL_EXSTYLE:
        old = (LONG)w->exStyle;
        w->exStyle = (DWORD)value;
        LayoutChanged();
        return old;
    default:
        break;
    }
    // A window procedure does not fit a LONG on this machine: no subclassing.
    if (!ExtraRange(*w, index, 4)) return 0;
    std::memcpy(&old, w->extra.data() + index, 4);
    std::memcpy(w->extra.data() + index, &value, 4);
    return old;
}

WORD GetWindowWord(HWND window, int16_t index) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
    case GWW_HWNDPARENT:
        // The owner is given whatever the style, while GetParent gives it only for WS_POPUP
        // windows.
        return IsChild(*w) ? w->parent : w->owner;
    case GWW_HINSTANCE:
        return w->instance;
    case GWW_ID:
        return w->id;
    default:
        break;
    }
    if (!ExtraRange(*w, index, 2)) return 0;
    WORD value;
    std::memcpy(&value, w->extra.data() + index, 2);
    return value;
}

HWND GetParent(HWND window) {
    Window* w = Find(window);
    if (!w) return 0;
    if (IsChild(*w)) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : 0;
}

bool platform::user::IsSelfOrDescendant(HWND window, HWND ancestor) {
    for (HWND h = window; h;) {
        if (h == ancestor) return true;
        Window* w = Find(h);
        if (!w || !IsChild(*w)) return false;
        h = w->parent;
    }
    return false;
}

BOOL IsWindowVisible(HWND window) {
    if (IsDesktop(window)) return TRUE;
    Window* w = Find(window);
    // The window's own bit is not enough: a hidden ancestor or a parent that is gone makes the
    // answer FALSE.
    while (w) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!IsChild(*w)) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
    // A window is not its own child, though IsSelfOrDescendant accepts it.
    return window != parent && IsSelfOrDescendant(window, parent);
}

HWND GetWindow(HWND window, UINT relation) {
    Window* w = Find(window);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return IsChild(*w) ? 0 : w->owner;
    std::vector<HWND> siblings;
    if (IsChild(*w)) {
        Window* p = Find(w->parent);
        if (p) siblings = p->children;
    } else {
        siblings = TopLevelWindowsInZOrder();
    }
    if (siblings.empty()) return 0;
    // For siblings 5, 7, 9 and window 7 this stops at 1, so next is 9 and previous is 5. A window
    // not in the list leaves it at the size, and both give 0.
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != window) ++at;
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 < siblings.size() ? siblings[at + 1] : 0;
    case GW_HWNDPREV:
        return at > 0 && at < siblings.size() ? siblings[at - 1] : 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(window, message, wParam, lParam);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = Find(window);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state: no WM_ENABLE is sent. An enabled window with `enable` TRUE
    // compares false with false and returns here.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window takes no input: it gives up the focus and the capture.
        for (HWND f = FocusWindow(); f;) {
            // The walk climbs from the focus window, so the focus is also given up when a child
            // inside the disabled window holds it.
            if (f == window) {
                SetFocus(0);
                break;
            }
            Window* fw = Find(f);
            if (!fw || !IsChild(*fw)) break;
            f = fw->parent;
        }
        ForgetCapture(window);
    }
    // Giving up the focus may run window procedures, so the window is checked again before the
    // message.
    if (Find(window)) Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = Find(window);
    // Looks at the window's own bit alone: a child of a disabled parent can still count as
    // enabled.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

namespace platform {

void* WindowClassData(HWND window) {
    Window* w = Find(window);
    return w ? w->classData : nullptr;
}

void SetWindowClassData(HWND window, void* data) {
    Window* w = Find(window);
    if (w) w->classData = data;
}

bool IsSystemClassWindow(HWND window) {
    Window* w = Find(window);
    return w && w->cls && w->cls->system;
}

std::vector<HWND> ChildrenOf(HWND window) {
    Window* w = Find(window);
    // The list is a copy, so a caller may destroy children while walking it.
    return w ? w->children : std::vector<HWND>{};
}

}  // namespace platform
