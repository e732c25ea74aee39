// Configure mode: the configure dialog, run modally.
#pragma once

#include "platform/windows.h"

// 0 when the dialog's procedure instance cannot be made, else 1 whatever the
// dialog did. A nonzero owner flag makes the active window the owner.
int16_t RunConfigureDialog(HINSTANCE instance, WORD ownerFlag);
// Nonzero lets the dialog be shown.
BOOL BeforeConfigureDialog(HINSTANCE instance);
