// Icons at the size the screen's resolution asks for.
#include "platform/user/icon_image.h"

namespace platform {

void IconImage::clear(int side) {
    width = height = side;
    pixels.assign((size_t)side * side, 0);
    transparent.assign((size_t)side * side, 1);
}

IconImage IconAtSide(const IconImage& icon, int side) {
    IconImage sized;
    if (icon.systemIcon && DrawSystemIcon(icon.systemIcon, sized, side)) return sized;
    // Each pixel of the icon becomes a block, as the icon's painter drew it.
    sized.clear(side);
    if (icon.width <= 0 || icon.height <= 0) return sized;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const size_t from =
                (size_t)(y * icon.height / side) * icon.width + x * icon.width / side;
            sized.pixels[(size_t)y * side + x] = icon.pixels[from];
            sized.transparent[(size_t)y * side + x] = icon.transparent[from];
        }
    return sized;
}

}  // namespace platform
