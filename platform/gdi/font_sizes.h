// Fonts sized in points for a screen's resolution.
#pragma once

#include "platform/types.h"

namespace platform {

// The font of `points` points for a screen of `dpi` dots per inch: at 96 the
// plain pixel font; above, one drawn at its larger size that measures as the
// 96-dpi font scaled, so that text takes the same share of a dialog.
HFONT CreateFontForDpi(int points, int weight, const char* face, int dpi);

}  // namespace platform
