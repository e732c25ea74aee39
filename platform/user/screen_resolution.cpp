/*
 * Scales sizes to the backend's resolution, or 96 without a backend.
 */
#include "platform/user/screen_resolution.h"

#include <algorithm>

#include "platform/backend.h"

namespace platform {

int ScreenDpi() {
    if (!HasBackend()) return 96;
    return std::clamp(CurrentBackend().dotsPerInch(), 48, 480);
}

int ScaleForDpi(int pixelsAt96) {
    const int dpi = ScreenDpi();
    // Rounds halves away from zero: at 144, 5 becomes 8 and -5 becomes -8.
    return (pixelsAt96 * dpi + (pixelsAt96 >= 0 ? 48 : -48)) / 96;
}

int FontPixels(int points, int dpi) {
    const int at96 = (points * 96 + 36) / 72;
    return (at96 * dpi + 48) / 96;
}

int IconSide() { return ScaleForDpi(32); }

}  // namespace platform
