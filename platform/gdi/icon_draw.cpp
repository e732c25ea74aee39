/*
 * Draws an icon at the side length the screen's resolution calls for, scaling a copy when the
 * stored image differs. Transparent pixels leave the destination as it was.
 */
#include <algorithm>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/draw_target.h"
#include "platform/user.h"
#include "platform/user/icon_image.h"
#include "platform/user/screen_resolution.h"

namespace platform {

// At the size of SM_CXICON, which follows the screen's resolution.
BOOL DrawIconOnDC(HDC dc, int16_t x, int16_t y, HICON icon) {
    const IconImage* image = IconFromHandle(icon);
    if (!image || !LookupDC(dc)) return FALSE;
    DrawTarget t;
    if (!OpenTarget(dc, t)) return TRUE;
    const int side = IconSide();
    // Declared out here because image may point to it until the drawing is done.
    IconImage sized;
    if (image->width != side || image->height != side) {
        sized = IconAtSide(*image, side);
        image = &sized;
    }
    const int w = image->width, h = image->height;
    ForEachVisibleSpan(t, x, y, x + w, y + h, [&](uint32_t* row, int count, int px, int py) {
        // Clipping can start a span inside the icon: with w = 32, a span 2 rows down and 5 columns
        // in starts at 69.
        size_t at = (size_t)(py - y) * w + (px - x);
        for (int k = 0; k < count; ++k) {
            if (!image->transparent[at + k]) row[k] = image->pixels[at + k] & 0xFFFFFFu;
        }
    });
    return TRUE;
}

}  // namespace platform

BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon) {
    return platform::DrawIconOnDC(dc, x, y, icon);
}
