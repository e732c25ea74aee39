// CreateWindowEx and DestroyWindow.
#include <algorithm>

#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

using namespace platform;
using namespace platform::user;

// Builds a window's record and takes it down again. Creation links the window to its parent or
// into the z-order before the first message, so its procedure already has a working handle; an
// answer of 0 to WM_NCCREATE or -1 to WM_CREATE sends it through DestroyWindow. Destruction hides
// the window and drops its capture, timers and posted messages, then sends WM_DESTROY, destroys
// the children and sends WM_NCDESTROY. The record is erased last, so the handle stays valid
// through those messages.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, LPVOID param) {
    auto cls = ClassRef(className);
    if (!cls) return 0;
    bool child = (style & WS_CHILD) != 0;
    if (parent && IsDesktop(parent)) parent = 0;
    if (child && !Find(parent)) return 0;
    if (!child && parent && !Find(parent)) return 0;

    Window& w = Create();
    HWND handle = w.handle;
    w.cls = cls;
    w.proc = cls->proc;
    w.style = style & ~WS_VISIBLE;  // shown after WM_CREATE
    w.exStyle = exStyle;
    w.instance = instance;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    w.rect = RECT{x, y, (int16_t)(x + width), (int16_t)(y + height)};
    w.text = windowName ? windowName : "";
    w.extra.assign((size_t)cls->wndExtra, 0);
    if (child) {
        w.parent = parent;
        w.id = menu;
        Find(parent)->children.push_back(handle);
    } else {
        // The owner is a top-level window: when a child is given as parent, the window that holds
        // it is taken.
        w.owner = parent ? TopLevelOf(parent) : 0;
        InsertTopLevel(handle);
    }

    // The procedure sees the caller's style, WS_VISIBLE included, though the record lacks that bit
    // until ShowWindow.
    CREATESTRUCT cs{param, instance, menu,        parent,     height,    width,
                    y,     x,        (LONG)style, windowName, className, exStyle};
    if (Send(handle, WM_NCCREATE, 0, (LPARAM)&cs) == 0) {
        DestroyWindow(handle);
        return 0;
    }
    // The procedure may have destroyed the window while handling the message.
    if (!Find(handle)) return 0;
    if (Send(handle, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if (!Find(handle)) return 0;
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return Find(handle) ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

BOOL DestroyWindow(HWND window) {
    Window* w = Find(window);
    if (!w || IsDesktop(window) || w->destroying) return FALSE;
    // Set before any message goes out, so a nested call for the same window returns FALSE instead
    // of starting over.
    w->destroying = true;

    // Windows it owns go first, so that none of them moves into a window of
    // its own while its owner disappears.
    if (!IsChild(*w)) {
        for (HWND h : TopLevelWindowsInZOrder()) {
            Window* o = Find(h);
            if (o && o->owner == window) DestroyWindow(h);
        }
    }
    HideWindow(window, false);
    WindowLeaving(window);
    ForgetCapture(window);
    KillTimersOf(window);
    PurgePosted(window);

    Send(window, WM_DESTROY, 0, 0);
    w = Find(window);
    if (w) {
        // Copied, because each child destroyed removes itself from the parent's own list.
        std::vector<HWND> children = w->children;
        for (HWND child : children) DestroyWindow(child);
    }
    Send(window, WM_NCDESTROY, 0, 0);

    w = Find(window);
    if (!w) return TRUE;
    // A handler may have shown the window again since HideWindow, so the native window is given up
    // here too.
    DetachNative(window);
    if (IsChild(*w)) {
        Window* parent = Find(w->parent);
        if (parent) {
            auto& list = parent->children;
            list.erase(std::remove(list.begin(), list.end(), window), list.end());
        }
    } else {
        RemoveTopLevel(window);
        // Windows it still owned (made during its destruction) lose their owner.
        for (HWND h : TopLevelWindowsInZOrder()) {
            Window* o = Find(h);
            if (o && o->owner == window) o->owner = 0;
        }
    }
    Erase(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }
