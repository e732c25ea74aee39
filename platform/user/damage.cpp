// Changed screen areas of each native window, handed to the backend when the
// queue is about to wait.
#include <cstdint>

#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// At most this many rectangles a native window: scattered small changes (a
// starfield) stay scattered, and the backend gets a bounded number of blits.
constexpr size_t kMaxRects = 512;
std::map<NativeId, std::vector<RECT>> damage;

int64_t Area(const RECT& r) { return (int64_t)(r.right - r.left) * (r.bottom - r.top); }

bool Touch(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Folds every rectangle that overlaps or touches into `r`.
void FoldTouching(std::vector<RECT>& list, RECT& r) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!Touch(list[i], r)) continue;
            r = rects::Bounding(r, list[i]);
            list[i] = list.back();
            list.pop_back();
            merged = true;
            break;
        }
    }
}

void Merge(std::vector<RECT>& list, RECT r) {
    FoldTouching(list, r);
    if (list.size() >= kMaxRects) {
        // Full: join the rectangle whose union with `r` wastes the least area.
        size_t best = 0;
        int64_t bestWaste = INT64_MAX;
        for (size_t i = 0; i < list.size(); ++i) {
            RECT u = rects::Bounding(list[i], r);
            int64_t waste = Area(u) - Area(list[i]) - Area(r);
            if (waste < bestWaste) {
                bestWaste = waste;
                best = i;
            }
        }
        r = rects::Bounding(list[best], r);
        list[best] = list.back();
        list.pop_back();
        FoldTouching(list, r);
    }
    list.push_back(r);
}

}  // namespace

void DropDamage(NativeId native) { damage.erase(native); }
void ResetDamage() { damage.clear(); }

}  // namespace platform::user

namespace platform {

void AddDamage(NativeId native, const RECT& screenRect) {
    RECT bounds;
    if (rects::IsEmpty(screenRect) || !user::NativeBounds(native, &bounds)) return;
    RECT r;
    if (!rects::Intersect(screenRect, bounds, &r)) return;
    user::Merge(user::damage[native], r);
}

void PresentDamage() {
    if (!HasBackend()) return;
    auto pending = std::move(user::damage);
    user::damage.clear();
    std::vector<IntRect> out;
    for (auto& entry : pending) {
        RECT bounds;
        if (entry.second.empty() || !user::NativeBounds(entry.first, &bounds)) continue;
        out.clear();
        for (const RECT& r : entry.second) {
            RECT c;
            if (!rects::Intersect(r, bounds, &c)) continue;
            out.push_back(IntRect{c.left - bounds.left, c.top - bounds.top, c.right - c.left,
                                  c.bottom - c.top});
        }
        if (!out.empty()) CurrentBackend().present(entry.first, out.data(), (int)out.size());
    }
}

}  // namespace platform
