/*
 * Does the rectangle arithmetic for clipping and invalidation. Right and bottom edges lie outside
 * a rectangle, so neighbours that share an edge do not overlap. The list functions build on
 * Intersect and change the caller's vector in place.
 */
#include "platform/user/rect_ops.h"

#include <algorithm>
#include <cstdint>

namespace platform::rects {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// On no overlap `out` becomes all zeros, so it is set either way.
bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (IsEmpty(r)) {
        *out = RECT{0, 0, 0, 0};
        return false;
    }
    *out = r;
    return true;
}

RECT Bounding(const RECT& a, const RECT& b) {
    // Without these checks an empty rectangle at (0,0) would stretch the result to the origin.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) {
    return RECT{(int16_t)(r.left + dx), (int16_t)(r.top + dy), (int16_t)(r.right + dx),
                (int16_t)(r.bottom + dy)};
}

bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Saturated(long left, long top, long right, long bottom) {
    auto held = [](long v) { return (int16_t)std::clamp<long>(v, INT16_MIN, INT16_MAX); };
    return RECT{held(left), held(top), held(right), held(bottom)};
}

// Compacts in place: `kept` never runs ahead of the part being read, so no unread part is
// overwritten.
void ClipAll(std::vector<RECT>& parts, const RECT& clip) {
    size_t kept = 0;
    for (const RECT& part : parts) {
        RECT r;
        if (Intersect(part, clip, &r)) parts[kept++] = r;
    }
    parts.resize(kept);
}

// Each part leaves up to four pieces. Cutting (4,4,6,6) from (0,0,10,10) gives (0,0,10,4),
// (0,6,10,10), (0,4,4,6) and (6,4,10,6).
void SubtractAll(std::vector<RECT>& parts, const RECT& hole) {
    if (IsEmpty(hole)) return;
    std::vector<RECT> out;
    out.reserve(parts.size() + 4);
    for (const RECT& p : parts) {
        RECT cut;
        if (!Intersect(p, hole, &cut)) {
            out.push_back(p);
            continue;
        }
        // Bands above and below the hole span the full width; the two side
        // pieces only the hole's height, so the pieces never overlap.
        if (p.top < cut.top) out.push_back(RECT{p.left, p.top, p.right, cut.top});
        if (cut.bottom < p.bottom) out.push_back(RECT{p.left, cut.bottom, p.right, p.bottom});
        if (p.left < cut.left) out.push_back(RECT{p.left, cut.top, cut.left, cut.bottom});
        if (cut.right < p.right) out.push_back(RECT{cut.right, cut.top, p.right, cut.bottom});
    }
    parts.swap(out);
}

}  // namespace platform::rects
