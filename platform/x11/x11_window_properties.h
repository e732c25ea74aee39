// What a window of ours tells the window manager and the desktop's tools:
// its title (in UTF-8, and in Latin-1 for the old property), its class, its
// process, that it draws its own frame, where the program put it, that it
// may be closed; a cover that it stays on top.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/backend.h"

namespace platform::x11 {

struct WindowAtoms {
    Atom protocols = None;  // WM_PROTOCOLS
    Atom deleteWindow = None;
    Atom utf8String = None;
    Atom netWmName = None;
    Atom netWmPid = None;
    Atom motifHints = None;
    Atom netWmState = None;
    Atom netWmStateAbove = None;
    Atom netWmWindowType = None;
    Atom netWmWindowTypeNormal = None;
    Atom netActiveWindow = None;
};

// All in one round trip.
WindowAtoms InternWindowAtoms(Display* display);

void DescribeWindow(Display* display, const WindowAtoms& atoms, Window window,
                    const IntRect& bounds, bool coversScreen);
void SetWindowTitle(Display* display, const WindowAtoms& atoms, Window window,
                    const std::string& utf8);
// Where the window manager places windows: its size and place are the program's.
void SetPlacement(Display* display, Window window, const IntRect& bounds);
// Asks the window manager to activate the window, as a pager does.
void AskToActivate(Display* display, const WindowAtoms& atoms, Window window);

}  // namespace platform::x11
