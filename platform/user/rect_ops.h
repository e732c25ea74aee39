// Rectangle arithmetic of the window manager: half-open rectangles
// [left, right) x [top, bottom) in whatever coordinates the caller uses.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform::rects {

bool IsEmpty(const RECT& r);
bool Equal(const RECT& a, const RECT& b);
bool Intersect(const RECT& a, const RECT& b, RECT* out);
RECT Bounding(const RECT& a, const RECT& b);  // an empty side is ignored
RECT Offset(const RECT& r, int dx, int dy);
bool Contains(const RECT& r, POINT p);
// A rectangle from wider coordinates, each side held to the 16-bit range;
// clipping to it cuts what clipping to the unheld sides would.
RECT Saturated(long left, long top, long right, long bottom);
// Keeps in `parts` only what lies inside `clip`.
void ClipAll(std::vector<RECT>& parts, const RECT& clip);
// Removes `hole` from every rectangle of `parts`; the result stays disjoint.
void SubtractAll(std::vector<RECT>& parts, const RECT& hole);

}  // namespace platform::rects
