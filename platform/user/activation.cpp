// The active window and the keyboard focus. The window losing activation is
// asked first (WM_NCACTIVATE FALSE) and keeps it when it answers 0, unless
// it is going away.
#include "platform/user/caret.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// These two can name a window that is already gone, so FocusWindow and ActiveWindow look it up
// before giving it out. The active window stays set while another program has the focus, so that
// OnNativeFocus can wake the same one.
HWND active = 0;
HWND focus = 0;
bool appActive = false;  // the program holds the system's focus

bool CanActivate(HWND window) {
    Window* w = Find(window);
    return w && !IsChild(*w) && !w->destroying && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED);
}

// Makes `window` active; false when the active window refused to let go.
bool Activate(HWND window, WORD how, bool oldIsLeaving) {
    HWND old = active;
    if (window == old) return true;
    if (old && Find(old) && appActive) {
        LRESULT letGo = Send(old, WM_NCACTIVATE, FALSE, 0);
        // The handler may have destroyed the old window, and then its answer no longer counts. A
        // window that is going away is told but cannot refuse.
        if (letGo == 0 && !oldIsLeaving && Find(old)) return false;
        Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window, 0));
    }
    bool programWakes = old == 0 || !appActive;
    // The state changes before the messages go out, so that handlers asking for the active window
    // see the new one.
    active = window;
    appActive = true;
    CaretActivationChanged();
    RaiseToTop(window);
    RaiseNativeOf(window);
    if (programWakes) Send(window, WM_ACTIVATEAPP, TRUE, 0);
    // A handler may have activated another window meanwhile. Going on would tell this one that it
    // is active when it no longer is.
    if (active != window) return true;
    Send(window, WM_NCACTIVATE, TRUE, 0);
    if (active != window) return true;
    Send(window, WM_ACTIVATE, how, MAKELPARAM(old, 0));
    return true;
}

// The enabled window that a click on or focus to a disabled top-level
// window goes to: the topmost enabled visible window it owns.
HWND EnabledStandIn(HWND top) {
    for (HWND h : TopLevelWindowsInZOrder())
        if (IsOwnedBy(h, top) && CanActivate(h)) return h;
    return 0;
}

}  // namespace

void ActivateShown(HWND window) {
    if (CanActivate(window)) Activate(window, WA_ACTIVE, false);
}

void ClickActivate(HWND topLevel) {
    if (topLevel == active && appActive) return;
    if (CanActivate(topLevel)) {
        Activate(topLevel, WA_CLICKACTIVE, false);
        return;
    }
    // A disabled window, such as the owner of a modal dialog, passes the click on to an enabled
    // window it owns.
    HWND standIn = EnabledStandIn(topLevel);
    if (standIn) Activate(standIn, WA_ACTIVE, false);
}

void WindowLeaving(HWND window) {
    if (focus && IsSelfOrDescendant(focus, window)) {
        HWND old = focus;
        // Cleared before the message, so that a handler calling GetFocus no longer finds the
        // leaving window.
        focus = 0;
        if (Find(old)) Send(old, WM_KILLFOCUS, 0, 0);
    }
    if (window != active) return;
    Window* w = Find(window);
    HWND next = 0;
    // The owner comes first, so closing a dialog leads back to the window that opened it.
    // Otherwise the first suitable window in Z order follows, leaving out those the leaving window
    // owns.
    if (w && w->owner && CanActivate(w->owner)) {
        next = w->owner;
    } else {
        for (HWND h : TopLevelWindowsInZOrder()) {
            if (h != window && CanActivate(h) && !IsOwnedBy(h, window)) {
                next = h;
                break;
            }
        }
    }
    if (next) {
        Activate(next, WA_ACTIVE, true);
        return;
    }
    active = 0;
    CaretActivationChanged();
    if (appActive && Find(window)) {
        Send(window, WM_NCACTIVATE, FALSE, 0);
        Send(window, WM_ACTIVATE, WA_INACTIVE, 0);
        Send(window, WM_ACTIVATEAPP, FALSE, 0);
    }
    appActive = false;
}

void OnNativeFocus(NativeId native, bool gained) {
    if (!gained) {
        // Losing the focus matters only for the native window that holds the active one; a late
        // report for another, after Activate has moved on, is ignored.
        if (!active || !appActive || NativeWindowOf(active) != native) return;
        appActive = false;
        CaretActivationChanged();
        // A copy, since a handler may change the active window while the remaining messages still
        // belong to this one.
        HWND window = active;
        Send(window, WM_NCACTIVATE, FALSE, 0);
        Send(window, WM_ACTIVATE, WA_INACTIVE, 0);
        Send(window, WM_ACTIVATEAPP, FALSE, 0);
        return;
    }
    if (active && NativeWindowOf(active) == native) {
        if (appActive) return;
        appActive = true;
        CaretActivationChanged();
        HWND window = active;
        Send(window, WM_ACTIVATEAPP, TRUE, 0);
        Send(window, WM_NCACTIVATE, TRUE, 0);
        Send(window, WM_ACTIVATE, WA_ACTIVE, 0);
        return;
    }
    for (HWND h : TopLevelWindowsInZOrder()) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE) || w->native != native) continue;
        HWND target = CanActivate(h) ? h : EnabledStandIn(h);
        if (target) Activate(target, WA_ACTIVE, false);
        return;
    }
}

// Forgets the state without sending messages.
void ResetActivation() {
    active = 0;
    focus = 0;
    appActive = false;
}

HWND FocusWindow() { return Find(focus) ? focus : 0; }
HWND ActiveWindow() { return Find(active) ? active : 0; }
bool ProgramIsActive() { return appActive; }

}  // namespace platform::user

using namespace platform::user;

HWND GetActiveWindow() { return ActiveWindow(); }

HWND SetActiveWindow(HWND window) {
    HWND top = TopLevelOf(window);
    // Read before Activate changes it, as the caller gets the previous window.
    HWND old = ActiveWindow();
    Window* w = Find(top);
    if (!w || IsDesktop(top)) return 0;
    if (!Activate(top, WA_ACTIVE, false)) return 0;
    return old;
}

HWND GetFocus() { return FocusWindow(); }

HWND SetFocus(HWND window) {
    HWND old = FocusWindow();
    if (window == 0) {
        focus = 0;
        if (old) Send(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return 0;
    if (window == old) return old;
    // Focus goes only into the active window; its top-level is activated first.
    HWND top = TopLevelOf(window);
    if (top != active || !appActive) {
        if (!Activate(top, WA_ACTIVE, false)) return 0;
        // Activation runs window procedures, which may have destroyed the window or moved the
        // focus, perhaps to this very window; hence both are looked up again.
        if (!Find(window)) return 0;
        old = FocusWindow();
        if (window == old) return old;
    }
    focus = window;
    if (old) Send(old, WM_KILLFOCUS, window, 0);
    // The WM_KILLFOCUS handler may have set the focus elsewhere or destroyed the window, and then
    // WM_SETFOCUS would be wrong.
    if (focus == window && Find(window)) Send(window, WM_SETFOCUS, old, 0);
    return old;
}
