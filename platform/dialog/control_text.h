// The text and font a control keeps, and the messages about them that every
// control answers the same way.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/user.h"

namespace platform {

struct ControlText {
    std::string text;
    HFONT font = 0;
};

// The window name a control was created with (WM_NCCREATE / WM_CREATE).
std::string CreationText(LPARAM createStruct);
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT, WM_GETFONT and
// WM_ENABLE; a change is painted at once with `paint`.
LRESULT ControlTextMessage(HWND control, ControlText& state, void (*paint)(HWND, HDC), UINT message,
                           WPARAM wParam, LPARAM lParam);
// The control's font, or the dialog font when none was set.
HFONT ControlFont(HFONT font);
// The text's size in the DC's font: a single line, '&' prefixes not counted.
POINT SingleLineExtent(HDC dc, const std::string& text, bool prefix);

}  // namespace platform
