// The configure dialog: password protection, sound, and the change-password
// dialog behind its button.
#pragma once

#include "resources/exports.h"

extern HWND SetPasswordButton;  // 119, enabled exactly while protection is on
extern HWND ConfigOkButton;     // gets the focus after the change-password dialog

// Moves the window, keeping its size, so that its centre lies on the centre
// of the desktop's client area.
void CentreDialog(HWND window);
