// Changed screen areas of each native window, handed to the backend when the
// queue is about to wait.
#include <algorithm>

#include "platform/pixel_tiles.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

// Scattered small changes (a starfield) stay scattered rectangles, so that
// only they are shown. Past this many the damage becomes one box.
constexpr size_t kMaxRects = 1024;
// Changes come in runs (a star is erased, then drawn next to where it was):
// a new rectangle is folded into those of the last few that it touches, which
// keeps adding cheap however much is damaged.
constexpr size_t kRecent = 4;

struct NativeDamage {
    NativeId native = 0;
    std::vector<RECT> rects;
    const void* drawnOn = nullptr;  // the buffer last drawn on, still blank if another
};
// One entry per native window that was ever drawn on; the lists keep their
// storage from frame to frame.
std::vector<NativeDamage> damage;
std::vector<IntRect> presented;

NativeDamage* FindDamage(NativeId native) {
    if (!damage.empty() && damage.front().native == native) return &damage.front();
    for (NativeDamage& d : damage)
        if (d.native == native) return &d;
    return nullptr;
}

NativeDamage& DamageOf(NativeId native) {
    if (NativeDamage* d = FindDamage(native)) return *d;
    damage.push_back(NativeDamage{native, {}});
    return damage.back();
}

bool Touch(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void Merge(std::vector<RECT>& list, RECT r) {
    size_t from = list.size() > kRecent ? list.size() - kRecent : 0;
    size_t hit = list.size();
    while (hit > from && !Touch(list[hit - 1], r)) --hit;
    if (hit == from) {
        // Far from the last few (stars all over the screen): a rectangle of its own.
        list.push_back(r);
        if (list.size() > kMaxRects) {
            RECT all = list[0];
            for (const RECT& o : list) all = rects::Bounding(all, o);
            list.assign(1, all);
        }
        return;
    }
    for (size_t i = list.size(); i-- > from;) {
        if (!Touch(list[i], r)) continue;
        r = rects::Bounding(r, list[i]);
        list.erase(list.begin() + (long)i);
    }
    list.push_back(r);
}

}  // namespace

void DropDamage(NativeId native) {
    for (size_t i = 0; i < damage.size(); ++i) {
        if (damage[i].native != native) continue;
        damage.erase(damage.begin() + (long)i);
        return;
    }
}

void ResetDamage() { damage.clear(); }

}  // namespace platform::user

namespace platform {

void AddDamage(NativeId native, const RECT& screenRect) {
    RECT b;
    if (!user::NativeBounds(native, &b)) return;
    RECT r;
    if (!rects::Intersect(screenRect, b, &r)) return;
    user::Merge(user::DamageOf(native).rects, r);
}

void AddDrawnDamage(NativeId native, const RECT& screenRect, const PixelBuffer& buffer) {
    user::NativeDamage& d = user::DamageOf(native);
    if (buffer.blank) d.drawnOn = BufferIdentity(buffer);
    user::Merge(d.rects, screenRect);
}

bool StillBlank(NativeId native, const PixelBuffer& buffer) {
    if (!buffer.blank) return false;
    const user::NativeDamage* d = user::FindDamage(native);
    return !d || d->drawnOn != BufferIdentity(buffer);
}

void PresentDamage() {
    if (!HasBackend()) return;
    std::vector<IntRect>& out = user::presented;
    // present() may come back into the core (a backend that pumps events):
    // each list is emptied before its rectangles go out.
    for (size_t i = 0; i < user::damage.size(); ++i) {
        NativeId native = user::damage[i].native;
        std::vector<RECT>& list = user::damage[i].rects;
        RECT bounds;
        if (list.empty()) continue;
        if (!user::NativeBounds(native, &bounds)) {
            list.clear();
            continue;
        }
        out.clear();
        for (const RECT& r : list) {
            RECT c;
            if (!rects::Intersect(r, bounds, &c)) continue;
            out.push_back(IntRect{c.left - bounds.left, c.top - bounds.top, c.right - c.left,
                                  c.bottom - c.top});
        }
        list.clear();
        if (!out.empty()) CurrentBackend().present(native, out.data(), (int)out.size());
    }
}

}  // namespace platform
