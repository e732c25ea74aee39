// Changed screen areas of each native window, handed to the backend when the
// queue is about to wait.
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// Past this many rectangles a native window's damage becomes their bounding box.
constexpr size_t kMaxRects = 32;
std::map<NativeId, std::vector<RECT>> damage;

void Merge(std::vector<RECT>& list, RECT r) {
    // Fold every rectangle that overlaps or touches into the new one.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < list.size(); ++i) {
            const RECT& o = list[i];
            if (o.left <= r.right && r.left <= o.right && o.top <= r.bottom &&
                r.top <= o.bottom) {
                r = rects::Bounding(r, o);
                list.erase(list.begin() + (long)i);
                merged = true;
                break;
            }
        }
    }
    list.push_back(r);
    if (list.size() > kMaxRects) {
        RECT all = list[0];
        for (const RECT& o : list) all = rects::Bounding(all, o);
        list.assign(1, all);
    }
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
