// A window that covers a screen, held in place against other X clients: any
// client may unmap, move, resize, reparent or destroy any window, and a lock
// must answer each at once. Also the plain black covers of the screens the
// show does not run on, and the root window's size, which spans all monitors.
#pragma once

#include <X11/Xlib.h>

#include "platform/backend.h"

namespace platform::x11 {

// Where the covers of `screen` lie: in the Composite overlay window where the
// server has one, above every window that any client can make or raise;
// else on the root. Asked once per connection and screen (each ask is a
// hold on the overlay, which stays on the screen until the connection ends
// or ReleaseCoverParent).
Window CoverParent(Display* display, int screen);
void ReleaseCoverParent(Display* display, int screen, Window parent);

// What an event did to a cover, and what was done about it.
enum class CoverRepair {
    Unharmed,   // nothing
    PutBack,    // it had been unmapped, moved, resized or reparented, and is back
    Destroyed,  // it is gone: only a new window can take its place
};

// Answers an event about `window`, a cover that must lie at `bounds` as a
// child of `parent`: puts it back where another client moved it, and raises
// it when `raise` (a cover that lies below a window of ours keeps its place).
// The caller then takes the focus again, which the X server drops when the
// window stops being viewable.
CoverRepair RepairCover(Display* display, Window window, Window parent, const IntRect& bounds,
                        const XEvent& event, bool raise = true);

// Once a cover is known, errors about it (it may be destroyed under us at any
// moment, between any two requests) no longer end the program.
void RememberCover(Window window);
// True for an error that concerns a remembered cover or a focus it can no longer take.
bool IsCoverError(const XErrorEvent& error);
// True once for each remembered cover that an error showed to be gone.
bool TakeCoverLoss(Window window);
bool AnyCoverLost();

// The size of the screen's root window: the whole X screen, every monitor of it.
bool RootSize(Display* display, int screen, int& width, int& height);
// Asks for the root's ConfigureNotify, which comes when the screen's size changes.
void WatchRoot(Display* display, int screen);
// True for a change of the size of `root`; gives the new size.
bool IsRootResize(const XEvent& event, Window root, int& width, int& height);

// A cursor of one clear pixel: none shows over a cover.
Cursor MakeBlankCursor(Display* display, Window root);
// A black override-redirect window at `bounds` in `parent` on `screen`, with
// `cursor`, told of its own changes and of what covers it; not yet mapped.
// `pidProperty` is the atom _NET_WM_PID where the caller has it, else it is
// asked for.
Window CreateBlackCover(Display* display, int screen, Window parent, const IntRect& bounds,
                        Cursor cursor, Atom pidProperty = None);
// A black cover with no cursor at `bounds` in `parent` on another screen, mapped on top.
Window OpenScreenCover(Display* display, int screen, Window parent, const IntRect& bounds);
void CloseScreenCover(Display* display, Window window);

}  // namespace platform::x11
