// The full-screen, topmost window of saver mode.
#pragma once

#include "platform/windows.h"

// The class of the saver window; the trace tool knows the show by it.
inline constexpr char SaverClassName[] = "WindowsScreenSaverClass";

// 1 when the window exists (its handle is then in SaverWindow), 0 when
// another copy runs or the class or window cannot be made.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);
