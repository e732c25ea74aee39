#include "platform/wayland/damage_merge.h"

#include <algorithm>

#include "platform/wayland/window_stack.h"

namespace platform::wayland {

namespace {

// How many of the rectangles kept last a new one is tried against: sorted
// by their tops, a near one is among them.
constexpr size_t kLookBack = 8;

long Area(const IntRect& r) { return static_cast<long>(r.width) * r.height; }

}  // namespace

std::vector<IntRect> MergeNearby(const std::vector<IntRect>& given, int mostExtraPixels) {
    std::vector<IntRect> rects(given);
    std::sort(rects.begin(), rects.end(), [](const IntRect& a, const IntRect& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<IntRect> kept;
    kept.reserve(rects.size());
    for (const IntRect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        bool joined = false;
        const size_t from = kept.size() > kLookBack ? kept.size() - kLookBack : 0;
        for (size_t i = kept.size(); i-- > from;) {
            const IntRect box = BoundingBox(kept[i], r);
            if (Area(box) - Area(kept[i]) - Area(r) <= mostExtraPixels) {
                kept[i] = box;
                joined = true;
                break;
            }
        }
        if (!joined) kept.push_back(r);
    }
    return kept;
}

}  // namespace platform::wayland
