#include "platform/wayland/damage_merge.h"

#include <cstdint>

#include "platform/wayland/window_stack.h"

namespace platform::wayland {

namespace {

// How many of the rectangles kept last a new one is tried against: sorted
// by their tops, a near one is among them.
constexpr size_t kLookBack = 8;

long Area(const IntRect& r) { return static_cast<long>(r.width) * r.height; }

// The rectangles by their tops, those with the same top in the order given.
// Counted a byte of the top at a time rather than compared: comparing
// scattered stars' tops mispredicts a branch at every other step, and that
// was the merge's greatest cost.
std::vector<IntRect> SortedByTop(const std::vector<IntRect>& given) {
    std::vector<IntRect> rects(given), spare(given.size());
    for (int shift = 0; shift < 32; shift += 8) {
        size_t starts[257] = {};
        // The sign bit flipped, negative tops come first.
        const auto digit = [shift](const IntRect& r) {
            return ((static_cast<uint32_t>(r.y) ^ 0x80000000u) >> shift) & 0xFFu;
        };
        for (const IntRect& r : rects) ++starts[digit(r) + 1];
        for (size_t d = 1; d < 257; ++d) starts[d] += starts[d - 1];
        for (const IntRect& r : rects) spare[starts[digit(r)]++] = r;
        rects.swap(spare);
    }
    return rects;
}

}  // namespace

std::vector<IntRect> MergeNearby(const std::vector<IntRect>& given, int mostExtraPixels) {
    const std::vector<IntRect> rects = SortedByTop(given);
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
