// The system menu of a window: only whether its SC_CLOSE entry is enabled.
// The menu handle is the window handle.
#include "platform/user/user_internal.h"

using namespace platform::user;

HMENU GetSystemMenu(HWND window, BOOL revert) {
    Window* w = Find(window);
    if (!w) return 0;
    if (revert) {
        w->closeEnabled = true;
        return 0;
    }
    return (HMENU)window;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Window* w = Find((HWND)menu);
    if (!w) return -1;
    if (item != SC_CLOSE) return MF_ENABLED;
    BOOL previous = w->closeEnabled ? MF_ENABLED : (MF_GRAYED | MF_DISABLED);
    w->closeEnabled = (flags & (MF_GRAYED | MF_DISABLED)) == 0;
    return previous;
}
