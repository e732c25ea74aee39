// What the rest of the core tells the caret: a DC of the caret's window is
// about to draw, or has drawn. The caret is taken off the pixels first and
// put back after, so drawing never leaves it half there.
#pragma once

#include "platform/types.h"

namespace platform {

void CaretBeforeDrawing(HWND window);
void CaretAfterDrawing(HWND window);
// The active window or the program's activation has changed: the caret
// shows or goes at once.
void CaretActivationChanged();
void ResetCaret();

}  // namespace platform
