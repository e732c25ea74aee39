// What the backend asks of the X server directly: where the pointer is, the
// monitors, the resolution the desktop sets for fonts, the grabs, and the
// input and errors that must not reach the program.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/backend.h"

namespace platform::x11 {

bool QueryPointer(Display* display, int& x, int& y);
// The RandR monitors (1.5) of the default screen, those set with xrandr
// --setmonitor among them; none without the extension.
std::vector<MonitorArea> RandrMonitors(Display* display);
// Xft.dpi of the server's resource database, 96 where it is not set.
int XftDpi(Display* display);

enum class Grab { Held, HeldByOther, NotViewable };
// Keyboard and pointer for the window, the pointer confined to nothing. With
// `waitForMap`, retries for a moment while the window is still being mapped;
// a grab that another client holds fails at once.
Grab GrabInput(Display* display, Window window, bool waitForMap);
void UngrabInput(Display* display);

// Pointer events that another client made up with XSendEvent are dropped as
// Xlib reads them (keys are dropped by the keyboard, x11_keyboard.cpp).
void DropSentPointerEvents(Display* display);
// Errors about a cover that another client destroyed, or a focus it can no
// longer take, are dropped; every other ends the program, as Xlib's default does.
void DropHarmlessErrors();

}  // namespace platform::x11
