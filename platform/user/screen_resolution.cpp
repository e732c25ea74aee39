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
    return (pixelsAt96 * dpi + (pixelsAt96 >= 0 ? 48 : -48)) / 96;
}

int FontPixels(int points, int dpi) { return (points * dpi + 36) / 72; }

}  // namespace platform
