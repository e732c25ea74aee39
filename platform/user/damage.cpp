// Changed screen areas of each native window, handed to the backend when the
// queue is about to wait.
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// Scattered small changes (a starfield) stay scattered rectangles, so that
// only they are shown. Past this many the damage becomes one box.
constexpr size_t kMaxRects = 1024;
// Changes come in runs (a star is erased, then drawn next to where it was):
// a new rectangle is folded into one of the last few that it touches, which
// keeps adding cheap however much is damaged.
constexpr size_t kRecent = 8;
std::map<NativeId, std::vector<RECT>> damage;

bool Touch(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void Merge(std::vector<RECT>& list, RECT r) {
    size_t from = list.size() > kRecent ? list.size() - kRecent : 0;
    for (size_t i = list.size(); i-- > from;) {
        if (!Touch(list[i], r)) continue;
        r = rects::Bounding(r, list[i]);
        list.erase(list.begin() + (long)i);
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
