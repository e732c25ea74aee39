// The windows another client sees at the top of the screen, bottom to top:
// the root's children, then those of the Composite overlay window, which lies
// above them all (the lock puts its covers there). Asking for the overlay
// holds it on the screen until this client's connection ends, so only the
// programs that attack a running lock ask.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

#include <vector>

namespace topwindows {

inline void AppendChildren(Display* display, Window parent, std::vector<Window>& windows) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return;
    windows.insert(windows.end(), children, children + count);
    if (children) XFree(children);
}

inline std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    std::vector<Window> windows;
    AppendChildren(display, root, windows);
    static Window overlay = 0;
    int event = 0, error = 0;
    if (!overlay && XCompositeQueryExtension(display, &event, &error))
        overlay = XCompositeGetOverlayWindow(display, root);
    if (overlay) AppendChildren(display, overlay, windows);
    return windows;
}

}  // namespace topwindows
