// The monitors of the screen, asked of the backend at each call: monitors
// come and go while a program runs. A handle is the place of its monitor in
// the list of the last call, counted from 1.
#include "platform/user/monitors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/user.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"

namespace platform {

namespace {

std::vector<RECT> monitors;
size_t primary = 0;

void AskBackend() {
    monitors.clear();
    primary = 0;
    if (!HasBackend()) return;
    bool primaryFound = false;
    for (const MonitorArea& m : CurrentBackend().monitors()) {
        if (m.primary && !primaryFound) {
            primary = monitors.size();
            primaryFound = true;
        }
        monitors.push_back(rects::Saturated(m.bounds.x, m.bounds.y,
                                            (long)m.bounds.x + m.bounds.width,
                                            (long)m.bounds.y + m.bounds.height));
    }
}

int64_t Area(const RECT& r) { return (int64_t)(r.right - r.left) * (r.bottom - r.top); }

int64_t Overlap(const RECT& a, const RECT& b) {
    RECT both;
    return rects::Intersect(a, b, &both) ? Area(both) : 0;
}

// The square of the distance from the point to the nearest pixel of the rectangle.
int64_t DistanceSquared(POINT p, const RECT& r) {
    const int64_t dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    const int64_t dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

HMONITOR HandleOf(size_t index) { return (HMONITOR)(index + 1); }

// For a place on no monitor, as the flags say.
HMONITOR Fallback(POINT place, DWORD flags) {
    if (monitors.empty()) return 0;
    if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(primary);
    if (flags != MONITOR_DEFAULTTONEAREST) return 0;
    size_t nearest = 0;
    for (size_t i = 1; i < monitors.size(); ++i)
        if (DistanceSquared(place, monitors[i]) < DistanceSquared(place, monitors[nearest]))
            nearest = i;
    return HandleOf(nearest);
}

RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfo(monitor, &info)) return info.rcWork;
    const int16_t width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, 0, width, height};
}

}  // namespace

RECT PointerMonitorArea() {
    POINT pointer;
    GetCursorPos(&pointer);
    return WorkAreaOf(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY));
}

RECT MonitorAreaUnder(const RECT& rect) {
    return WorkAreaOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

}  // namespace platform

using namespace platform;

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    AskBackend();
    // Of monitors that overlap (one over the whole screen, and the halves
    // that xrandr --setmonitor made of it), the smallest.
    size_t best = monitors.size();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (rects::Contains(monitors[i], point) &&
            (best == monitors.size() || Area(monitors[i]) < Area(monitors[best])))
            best = i;
    return best < monitors.size() ? HandleOf(best) : Fallback(point, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect) return 0;
    AskBackend();
    size_t best = monitors.size();
    int64_t bestOverlap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t overlap = Overlap(*rect, monitors[i]);
        if (overlap > bestOverlap ||
            (overlap > 0 && overlap == bestOverlap && Area(monitors[i]) < Area(monitors[best]))) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best < monitors.size()) return HandleOf(best);
    const POINT centre{(int16_t)((rect->left + rect->right) / 2),
                       (int16_t)((rect->top + rect->bottom) / 2)};
    return Fallback(centre, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    if (!info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    if (monitor == 0 || monitor > monitors.size()) return FALSE;
    const size_t index = monitor - 1u;
    info->rcMonitor = monitors[index];
    info->rcWork = monitors[index];
    info->dwFlags = index == primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
