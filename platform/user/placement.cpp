/*
 * Places a new window one step below and right of its caller's top-level window.
 */
#include "platform/user/placement.h"

#include <algorithm>

#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace platform {

POINT CascadedPosition(HWND caller, int width, int height) {
    caller = TopLevelHolder(caller);
    RECT from{0, 0, 0, 0};
    if (caller && IsWindow(caller)) GetWindowRect(caller, &from);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // The outer max wins, so a window wider than the screen starts at 0 and keeps its left edge
    // visible.
    int x = std::max(0, std::min(from.left + step, screenW - width));
    int y = std::max(0, std::min(from.top + step, screenH - height));
    return POINT{(int16_t)x, (int16_t)y};
}

}  // namespace platform
