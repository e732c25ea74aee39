#include "platform/gdi/draw_target.h"

#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

void ClipTo(std::vector<RECT>& clips, long left, long top, long right, long bottom) {
    size_t kept = 0;
    for (const RECT& c : clips) {
        RECT r;
        r.left = (int16_t)std::max<long>(c.left, left);
        r.top = (int16_t)std::max<long>(c.top, top);
        r.right = (int16_t)std::min<long>(c.right, right);
        r.bottom = (int16_t)std::min<long>(c.bottom, bottom);
        if (r.left < r.right && r.top < r.bottom) clips[kept++] = r;
    }
    clips.resize(kept);
}

}  // namespace

DrawTarget::~DrawTarget() {
    if (native == 0 || damageLeft >= damageRight || damageTop >= damageBottom) return;
    POINT origin = NativeOrigin(native);
    RECT screen;
    screen.left = (int16_t)(damageLeft + origin.x);
    screen.top = (int16_t)(damageTop + origin.y);
    screen.right = (int16_t)(damageRight + origin.x);
    screen.bottom = (int16_t)(damageBottom + origin.y);
    AddDamage(native, screen);
}

bool OpenTarget(HDC handle, DrawTarget& t) {
    t.handle = handle;
    t.dc = LookupDC(handle);
    if (!t.dc || t.dc->window == 0) return false;
    HWND window = t.dc->window;
    RECT area;
    bool known = t.dc->wholeWindow ? WindowScreenRect(window, &area) : ClientScreenRect(window, &area);
    if (!known) return false;
    t.native = NativeWindowOf(window);
    if (t.native == 0) return false;
    t.buffer = NativePixels(t.native);
    if (!t.buffer.pixels || t.buffer.width <= 0 || t.buffer.height <= 0) return false;
    POINT nativeOrigin = NativeOrigin(t.native);
    t.originX = area.left - nativeOrigin.x;
    t.originY = area.top - nativeOrigin.y;

    t.clips = VisibleRects(window, t.dc->wholeWindow);
    for (RECT& c : t.clips) {
        c.left = (int16_t)(c.left - nativeOrigin.x);
        c.right = (int16_t)(c.right - nativeOrigin.x);
        c.top = (int16_t)(c.top - nativeOrigin.y);
        c.bottom = (int16_t)(c.bottom - nativeOrigin.y);
    }
    ClipTo(t.clips, 0, 0, t.buffer.width, t.buffer.height);
    if (t.dc->hasScreenClip) {
        const RECT& s = t.dc->screenClip;
        ClipTo(t.clips, (long)s.left - nativeOrigin.x, (long)s.top - nativeOrigin.y,
               (long)s.right - nativeOrigin.x, (long)s.bottom - nativeOrigin.y);
    }
    return !t.clips.empty();
}

void IntersectTargetClip(DrawTarget& t, int left, int top, int right, int bottom) {
    ClipTo(t.clips, (long)left + t.originX, (long)top + t.originY, (long)right + t.originX,
           (long)bottom + t.originY);
}

uint32_t* VisiblePixel(DrawTarget& t, int x, int y) {
    if (!t.buffer.pixels) return nullptr;
    long bx = (long)x + t.originX, by = (long)y + t.originY;
    for (const RECT& c : t.clips) {
        if (bx >= c.left && bx < c.right && by >= c.top && by < c.bottom) {
            return t.buffer.pixels + (size_t)by * t.buffer.pitch + bx;
        }
    }
    return nullptr;
}

void PutPixel(DrawTarget& t, int x, int y, uint32_t pixel) {
    uint32_t* p = VisiblePixel(t, x, y);
    if (!p) return;
    *p = pixel;
    int bx = x + t.originX, by = y + t.originY;
    t.damageLeft = std::min(t.damageLeft, bx);
    t.damageTop = std::min(t.damageTop, by);
    t.damageRight = std::max(t.damageRight, bx + 1);
    t.damageBottom = std::max(t.damageBottom, by + 1);
}

void FillSolid(DrawTarget& t, int left, int top, int right, int bottom, uint32_t pixel) {
    ForEachVisibleSpan(t, left, top, right, bottom, [pixel](uint32_t* row, int count, int, int) {
        std::fill(row, row + count, pixel);
    });
}

void FillXor(DrawTarget& t, int left, int top, int right, int bottom, uint32_t mask) {
    ForEachVisibleSpan(t, left, top, right, bottom, [mask](uint32_t* row, int count, int, int) {
        for (int i = 0; i < count; ++i) row[i] = (row[i] ^ mask) & 0xFFFFFFu;
    });
}

}  // namespace platform
