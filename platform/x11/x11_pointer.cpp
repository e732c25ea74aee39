// The pointer, its cursor, and the grab of keyboard and pointer.
#include <algorithm>
#include <cstdio>

#include "platform/x11/guardian_link.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_server.h"
#include "platform/x11_lock/cover_watch.h"

namespace platform::x11 {

void X11Backend::cursorPos(int& x, int& y) {
    // Another client may have moved it: asked of the server unless a grab
    // brings every movement here.
    if (grabbing_ == 0 && QueryPointer(display_, x, y)) return;
    x = pointerX_;
    y = pointerY_;
}

void X11Backend::setCursorPos(int x, int y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XFlush(display_);
    pointerX_ = std::clamp(x, 0, std::max(0, screenWidth() - 1));
    pointerY_ = std::clamp(y, 0, std::max(0, screenHeight() - 1));
}

Cursor X11Backend::cursorForWindows() {
    if (blankCursor_ == None) blankCursor_ = MakeBlankCursor(display_, DefaultRootWindow(display_));
    return blankCursor_;
}

void X11Backend::showCursor(bool visible) {
    if (visible == cursorShown_) return;
    cursorShown_ = visible;
    for (auto& [id, native] : windows_)
        XDefineCursor(display_, native.window, visible ? None : cursorForWindows());
    XFlush(display_);
}

bool X11Backend::grabInput(NativeId window, bool grab) {
    Native* native = find(window);
    if (!native) return false;
    if (!grab) {
        if (!RunsUnderGuardian()) UngrabInput(display_);
        if (grabbing_ == window) grabbing_ = 0;
        if (grabWanted_ == window) grabWanted_ = 0;
        return true;
    }
    grabWanted_ = window;
    // Held until we let go: every way of losing it (the window unmapped, made
    // anew, the focus moved) comes as an event and is answered there.
    if (grabbing_ == window) return true;
    // Only a window that has just been made is waited for while it is mapped.
    const bool first = !native->grabAsked;
    native->grabAsked = true;
    return takeGrab(window, *native, first);
}

// Under a guardian, which holds keyboard and pointer for as long as the
// show runs and passes the input on, nothing is grabbed here.
bool X11Backend::takeGrab(NativeId id, Native& native, bool waitForMap) {
    XRaiseWindow(display_, native.window);
    const Grab outcome =
        RunsUnderGuardian() ? Grab::Held : GrabInput(display_, native.window, waitForMap);
    if (outcome != Grab::Held) {
        if (grabbing_ == id) grabbing_ = 0;
        if (outcome == Grab::HeldByOther && !waitingForGrab_)
            std::fputs("quorin: waiting for the keyboard grab\n", stderr);
        waitingForGrab_ = waitingForGrab_ || outcome == Grab::HeldByOther;
        return false;
    }
    waitingForGrab_ = false;
    QueryPointer(display_, pointerX_, pointerY_);
    grabbing_ = id;
    return true;
}

}  // namespace platform::x11
