// The window that shows one help topic, built like a dialog.
#pragma once

#include "platform/help/help_file.h"
#include "platform/types.h"

namespace platform {

// Shows the topic, replacing a topic already shown; false when the window
// cannot be made. `caller` decides where the window lives (inside the
// full-screen saver window when it belongs to it).
bool ShowHelpWindow(HWND caller, const HelpTopic& topic);
void CloseHelpWindow();
// Drops the handle without touching the window (the window manager has been reset).
void ForgetHelpWindow();
// The help window, 0 when none is shown.
HWND CurrentHelpWindow();

}  // namespace platform
