// The text a control keeps, and the text messages every control answers the same way.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/user.h"

namespace platform {

// The window name a control was created with (WM_NCCREATE / WM_CREATE).
std::string CreationText(LPARAM createStruct);
// WM_GETTEXT into the caller's buffer: the number of bytes copied.
LRESULT CopyControlText(const std::string& text, WPARAM size, LPARAM buffer);
// The control's font, or the dialog font when none was set.
HFONT ControlFont(HFONT font);
// Paints the control now through a DC of its own (state changes show at once).
void RepaintNow(HWND control, void (*paint)(HWND, HDC));
// Paints in answer to WM_PAINT.
void PaintOnRequest(HWND control, void (*paint)(HWND, HDC));
// The text's size in the DC's font: a single line, '&' prefixes not counted.
POINT SingleLineExtent(HDC dc, const std::string& text, bool prefix);

}  // namespace platform
