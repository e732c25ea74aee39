// Window texts travel as WM_SETTEXT/WM_GETTEXT, so that a class may keep its own.
#include <algorithm>
#include <cstring>

#include "platform/text/cp1252.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

using namespace platform;
using namespace platform::user;

// A null text is sent as an empty string, so a procedure that handles WM_SETTEXT gets a pointer it
// can read.
void SetWindowText(HWND window, LPCSTR text) {
    Send(window, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int16_t GetWindowText(HWND window, LPSTR buffer, int16_t size) {
    if (!buffer || size <= 0) return 0;
    // Terminated before the send, so the caller reads an empty string when the window is gone
    // (Send then returns 0) or its procedure writes nothing.
    buffer[0] = 0;
    return (int16_t)Send(window, WM_GETTEXT, (WPARAM)size, (LPARAM)buffer);
}

int16_t GetWindowTextLength(HWND window) { return (int16_t)Send(window, WM_GETTEXTLENGTH, 0, 0); }

namespace platform::user {

// DefWindowProc's share: the text kept with the window record.
LRESULT DefaultSetText(HWND window, LPCSTR text) {
    Window* w = Find(window);
    if (!w) return FALSE;
    w->text = text ? text : "";
    // A window with a host is drawn inside that one's native window, whose title is not this
    // window's to change.
    if (!IsChild(*w) && w->native && w->host == 0)
        CurrentBackend().setTitle(w->native, Utf8FromAnsi(w->text));
    if (IsWindowVisible(window)) {
        RECT screen;
        if (WindowScreenRect(window, &screen)) {
            InvalidateScreenArea(window, screen, false, true);
            EraseNow(window);
        }
    }
    return TRUE;
}

LRESULT DefaultGetText(HWND window, WPARAM size, LPSTR buffer) {
    Window* w = Find(window);
    if (!w || !buffer || size == 0) return 0;
    // One byte is kept for the terminator: with size 5 and the text "Notes 1", n is 4 and the
    // buffer gets "Note" and a zero. Size 0 had to be turned away first, as size - 1 would wrap.
    size_t n = std::min<size_t>(w->text.size(), (size_t)size - 1);
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = 0;
    return (LRESULT)n;
}

LRESULT DefaultTextLength(HWND window) {
    Window* w = Find(window);
    return w ? (LRESULT)w->text.size() : 0;
}

}  // namespace platform::user
