// The SCROLLBAR class, vertical: arrow boxes at both ends, the track and a
// square thumb. Clicks and drags become WM_VSCROLL to the parent; an arrow
// or the track held down repeats.
#include <algorithm>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/user/look.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

constexpr UINT RepeatTimer = 1;
// The longer first wait lets a short click scroll just once before repeating begins.
constexpr UINT FirstRepeatMs = 400;
constexpr UINT RepeatMs = 60;
constexpr COLORREF ColourTrack = RGB(192, 192, 192);

enum class Part { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };

// pos changes only through the range and position messages; clicks, drags and keys merely notify
// the parent, which decides whether to set a new one. SBM_SETRANGE_INTERNAL keeps min <= max and
// pos between them.
struct ScrollState : ControlText {
    int16_t min = 0, max = 0, pos = 0;
    Part pressed = Part::None;
    int dragOffset = 0;    // pointer to thumb top while the thumb is dragged
    int16_t trackPos = 0;  // where the dragged thumb stands
};

ScrollState* StateOf(HWND bar) { return (ScrollState*)WindowClassData(bar); }

struct Geometry {
    int width = 0, height = 0;
    int arrow = 0;  // side of an arrow box
    int trackTop = 0, trackBottom = 0;
    int thumbTop = 0;  // valid when hasThumb
    bool hasThumb = false;
};

// Takes the position separately from the state so that a dragged thumb can be drawn at trackPos
// while pos stays put. For a bar 16 wide and 116 high the arrows are 16, the track is 16 to 100
// and the thumb has 68 pixels of room; position 50 in 0 to 100 puts its top at 16 + 68 * 50 / 100
// = 50.
Geometry GeometryOf(HWND bar, const ScrollState* s, int16_t pos) {
    RECT r;
    GetClientRect(bar, &r);
    Geometry g;
    g.width = r.right;
    g.height = r.bottom;
    // Capped at half the height so that the two arrow boxes never overlap in a short bar.
    g.arrow = std::min<int>(g.width, g.height / 2);
    g.trackTop = g.arrow;
    g.trackBottom = g.height - g.arrow;
    int room = g.trackBottom - g.trackTop - g.arrow;
    // An empty range or a track shorter than the thumb leaves no thumb. This also keeps the
    // division below from dividing by zero.
    g.hasThumb = s->max > s->min && room >= 0;
    if (g.hasThumb)
        g.thumbTop = g.trackTop + (int)((long)room * (pos - s->min) / (s->max - s->min));
    return g;
}

void PaintArrowBox(HDC dc, int top, int side, int width, bool up, bool pressed, bool enabled) {
    RECT box{0, (int16_t)top, (int16_t)width, (int16_t)(top + side)};
    FrameSolid(dc, box, 1, ColourFrame);
    RECT face{1, (int16_t)(top + 1), (int16_t)(width - 1), (int16_t)(top + side - 1)};
    FillSolid(dc, face, ColourFace);
    if (!pressed) {
        FillSolid(dc, face.left, face.top, face.right - 1, face.top + 1, ColourHighlight);
        FillSolid(dc, face.left, face.top, face.left + 1, face.bottom - 1, ColourHighlight);
        FillSolid(dc, face.right - 1, face.top, face.right, face.bottom, ColourShadow);
        FillSolid(dc, face.left, face.bottom - 1, face.right, face.bottom, ColourShadow);
    } else {
        FillSolid(dc, face.left, face.top, face.right, face.top + 1, ColourShadow);
        FillSolid(dc, face.left, face.top, face.left + 1, face.bottom, ColourShadow);
    }
    // A black triangle, four rows high at 96 dots per inch, pointing the way the box scrolls.
    int rows = ScaleForDpi(4);
    int cx = width / 2 + (pressed ? 1 : 0);
    int cy = top + side / 2 - rows / 2 + (pressed ? 1 : 0);
    COLORREF colour = enabled ? ColourFrame : ColourShadow;
    for (int row = 0; row < rows; ++row) {
        // Each row is 2 * half + 1 pixels wide: four rows give 1, 3, 5, 7 for the up arrow and the
        // reverse for the down arrow.
        int half = up ? row : rows - 1 - row;
        FillSolid(dc, cx - half, cy + row, cx + half + 1, cy + row + 1, colour);
    }
}

void PaintScrollBar(HWND bar, HDC dc) {
    ScrollState* s = StateOf(bar);
    if (!s) return;
    // During a drag the thumb follows the pointer through trackPos, even if the parent has not set
    // the new position yet.
    int16_t pos = s->pressed == Part::Thumb ? s->trackPos : s->pos;
    Geometry g = GeometryOf(bar, s, pos);
    if (g.width <= 2 || g.height <= 2) return;
    // With nothing to scroll the arrows are drawn as disabled, though they still accept clicks.
    bool enabled = IsWindowEnabled(bar) && g.hasThumb;
    PaintArrowBox(dc, 0, g.arrow, g.width, true, s->pressed == Part::UpArrow, enabled);
    PaintArrowBox(dc, g.height - g.arrow, g.arrow, g.width, false, s->pressed == Part::DownArrow,
                  enabled);
    FillSolid(dc, 0, g.trackTop, 1, g.trackBottom, ColourFrame);
    FillSolid(dc, g.width - 1, g.trackTop, g.width, g.trackBottom, ColourFrame);
    FillSolid(dc, 1, g.trackTop, g.width - 1, g.trackBottom, ColourTrack);
    if (s->pressed == Part::PageUp && g.hasThumb)
        FillSolid(dc, 1, g.trackTop, g.width - 1, g.thumbTop, ColourFrame);
    if (s->pressed == Part::PageDown && g.hasThumb)
        FillSolid(dc, 1, g.thumbTop + g.arrow, g.width - 1, g.trackBottom, ColourFrame);
    if (g.hasThumb) {
        RECT thumb{0, (int16_t)g.thumbTop, (int16_t)g.width, (int16_t)(g.thumbTop + g.arrow)};
        FrameSolid(dc, thumb, 1, ColourFrame);
        RECT face{1, (int16_t)(thumb.top + 1), (int16_t)(g.width - 1), (int16_t)(thumb.bottom - 1)};
        FillSolid(dc, face, ColourFace);
        FillSolid(dc, face.left, face.top, face.right - 1, face.top + 1, ColourHighlight);
        FillSolid(dc, face.left, face.top, face.left + 1, face.bottom - 1, ColourHighlight);
        FillSolid(dc, face.right - 1, face.top, face.right, face.bottom, ColourShadow);
        FillSolid(dc, face.left, face.bottom - 1, face.right, face.bottom, ColourShadow);
    }
}

// Hit test by height alone, so sliding off sideways does not leave a part. It measures against pos
// rather than trackPos. Without a thumb the track belongs to no part, but the arrows still answer.
Part PartAt(HWND bar, const ScrollState* s, int y) {
    Geometry g = GeometryOf(bar, s, s->pos);
    if (y < g.trackTop) return Part::UpArrow;
    if (y >= g.trackBottom) return Part::DownArrow;
    if (!g.hasThumb) return Part::None;
    if (y < g.thumbTop) return Part::PageUp;
    if (y < g.thumbTop + g.arrow) return Part::Thumb;
    return Part::PageDown;
}

// Sends the position in the low word and the bar's handle in the high word. The call is
// synchronous, so the parent may already have moved the thumb through SetScrollPos when it
// returns.
void Tell(HWND bar, WPARAM code, int16_t pos) {
    HWND parent = GetParent(bar);
    if (parent) SendMessage(parent, WM_VSCROLL, code, MAKELPARAM(pos, bar));
}

void Step(HWND bar, Part part) {
    ScrollState* s = StateOf(bar);
    switch (part) {
    case Part::UpArrow:
        Tell(bar, SB_LINEUP, s->pos);
        break;
    case Part::DownArrow:
        Tell(bar, SB_LINEDOWN, s->pos);
        break;
    case Part::PageUp:
        Tell(bar, SB_PAGEUP, s->pos);
        break;
    case Part::PageDown:
        Tell(bar, SB_PAGEDOWN, s->pos);
        break;
    default:
        break;
    }
}

// The inverse of GeometryOf, rounded to the nearest position by adding room / 2. With room 68, a
// track top of 16 and range 0 to 100, thumb top 49 gives (33 * 100 + 34) / 68 = 49, where plain
// division would give 48. Tops beyond either end of the track are clamped to the range.
int16_t PosForThumbTop(HWND bar, const ScrollState* s, int thumbTop) {
    Geometry g = GeometryOf(bar, s, s->pos);
    int room = g.trackBottom - g.trackTop - g.arrow;
    if (room <= 0 || s->max <= s->min) return s->min;
    long pos = s->min + ((long)(thumbTop - g.trackTop) * (s->max - s->min) + room / 2) / room;
    return (int16_t)std::clamp<long>(pos, s->min, s->max);
}

// Clamps to the range and skips the repaint when nothing changes. The parent is not told, so
// setting the position from its WM_VSCROLL handler does not cause another notification.
void SetPos(HWND bar, ScrollState* s, int16_t pos, bool redraw) {
    pos = std::clamp<int16_t>(pos, s->min, std::max(s->min, s->max));
    if (pos == s->pos) return;
    s->pos = pos;
    if (redraw) RepaintNow(bar, PaintScrollBar);
}

void Release(HWND bar, ScrollState* s) {
    KillTimer(bar, RepeatTimer);
    Part was = s->pressed;
    // Cleared before the parent is told, so that a focus loss or cancel arriving during those
    // messages does not release a second time. The old part is kept in was to choose the messages:
    // a thumb drag reports its final position first, then SB_ENDSCROLL follows.
    s->pressed = Part::None;
    if (GetCapture() == bar) ReleaseCapture();
    if (was == Part::Thumb) Tell(bar, SB_THUMBPOSITION, s->trackPos);
    if (was != Part::None) Tell(bar, SB_ENDSCROLL, s->pos);
    if (IsWindow(bar)) RepaintNow(bar, PaintScrollBar);
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollState* s = ControlStateFor<ScrollState>(bar, message, lParam);
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(bar, s);
        return DefWindowProc(bar, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks the dialog to leave the arrow keys to the bar, where WM_KEYDOWN turns them into
        // line scrolls.
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // Reports the background as erased, since painting fills the bar itself.
        return 1;
    case WM_PAINT:
        PaintOnRequest(bar, PaintScrollBar);
        return 0;
    case WM_ENABLE:
        RepaintNow(bar, PaintScrollBar);
        return 0;
    // The second press of a quick pair arrives as a double click and has to scroll like the first.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int y = (int16_t)HIWORD(lParam);
        s->pressed = PartAt(bar, s, y);
        if (s->pressed == Part::None) return 0;
        SetCapture(bar);
        if (s->pressed == Part::Thumb) {
            // Remembers where the thumb was gripped so it does not jump to the pointer: with the
            // top at 50 and a press at 57 the offset is 7, and moving to 64 puts the top at 57.
            s->dragOffset = y - GeometryOf(bar, s, s->pos).thumbTop;
            s->trackPos = s->pos;
            RepaintNow(bar, PaintScrollBar);
            return 0;
        }
        RepaintNow(bar, PaintScrollBar);
        Step(bar, s->pressed);
        // Looks the state up again because the parent may have destroyed the bar or ended the
        // press while handling the step; repeating starts only if the press still stands.
        if ((s = StateOf(bar)) && s->pressed != Part::None)
            SetTimer(bar, RepeatTimer, FirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed == Part::Thumb && GetCapture() == bar) {
            // The signed cast matters because captured movement can go above the bar and give a
            // negative height.
            int16_t pos = PosForThumbTop(bar, s, (int16_t)HIWORD(lParam) - s->dragOffset);
            if (pos != s->trackPos) {
                s->trackPos = pos;
                RepaintNow(bar, PaintScrollBar);
                Tell(bar, SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->pressed != Part::None) Release(bar, s);
        return 0;
    // Losing the focus or being cancelled ends a press just as letting the button go does, so an
    // interrupted drag still reports trackPos as its final position.
    case WM_CANCELMODE:
    case WM_KILLFOCUS:
        if (s->pressed != Part::None) Release(bar, s);
        return 0;
    case WM_TIMER:
        if (wParam != RepeatTimer || s->pressed == Part::None || s->pressed == Part::Thumb)
            return 0;
        // Setting the same timer id again replaces the long first wait with the short repeat
        // interval.
        SetTimer(bar, RepeatTimer, RepeatMs, nullptr);
        {
            // Only while the pointer stays on the part that was pressed.
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(bar, &at);
            // The timer runs on while the pointer is elsewhere, so scrolling resumes when it
            // returns. Paging stops once the thumb arrives under the pointer, as the part there is
            // then Thumb.
            if (PartAt(bar, s, at.y) == s->pressed) Step(bar, s->pressed);
        }
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            Tell(bar, SB_LINEUP, s->pos);
            return 0;
        case VK_DOWN:
            Tell(bar, SB_LINEDOWN, s->pos);
            return 0;
        case VK_PRIOR:
            Tell(bar, SB_PAGEUP, s->pos);
            return 0;
        case VK_NEXT:
            Tell(bar, SB_PAGEDOWN, s->pos);
            return 0;
        case VK_HOME:
            Tell(bar, SB_TOP, s->pos);
            return 0;
        case VK_END:
            Tell(bar, SB_BOTTOM, s->pos);
            return 0;
        default:
            break;
        }
        break;
    case SBM_SETRANGE_INTERNAL:
        s->min = (int16_t)LOWORD(lParam);
        // A maximum below the minimum collapses to it: 10 to 5 becomes 10 to 10, which shows no
        // thumb.
        s->max = std::max<int16_t>(s->min, (int16_t)HIWORD(lParam));
        s->pos = std::clamp<int16_t>(s->pos, s->min, s->max);
        if (wParam) RepaintNow(bar, PaintScrollBar);
        return 0;
    case SBM_GETRANGE_INTERNAL:
        return MAKELONG(s->min, s->max);
    case SBM_SETPOS_INTERNAL: {
        int16_t previous = s->pos;
        SetPos(bar, s, (int16_t)LOWORD(lParam), wParam != 0);
        return previous;
    }
    case SBM_GETPOS_INTERNAL:
        return s->pos;
    default:
        break;
    }
    return DefWindowProc(bar, message, wParam, lParam);
}

}  // namespace platform

using namespace platform;

// Only SB_CTL: the core's windows have no scroll bars of their own.
int16_t SetScrollPos(HWND window, int16_t bar, int16_t pos, BOOL redraw) {
    if (bar != SB_CTL) return 0;
    return (int16_t)SendMessage(window, SBM_SETPOS_INTERNAL, redraw, MAKELPARAM(pos, 0));
}

int16_t GetScrollPos(HWND window, int16_t bar) {
    if (bar != SB_CTL) return 0;
    return (int16_t)SendMessage(window, SBM_GETPOS_INTERNAL, 0, 0);
}

void SetScrollRange(HWND window, int16_t bar, int16_t minPos, int16_t maxPos, BOOL redraw) {
    if (bar == SB_CTL)
        SendMessage(window, SBM_SETRANGE_INTERNAL, redraw, MAKELPARAM(minPos, maxPos));
}

void GetScrollRange(HWND window, int16_t bar, int16_t* minPos, int16_t* maxPos) {
    // Any bar other than SB_CTL reads as 0 to 0. The casts below restore the sign of limits packed
    // as 16-bit words, and either pointer may be null.
    LRESULT range = bar == SB_CTL ? SendMessage(window, SBM_GETRANGE_INTERNAL, 0, 0) : 0;
    if (minPos) *minPos = (int16_t)LOWORD(range);
    if (maxPos) *maxPos = (int16_t)HIWORD(range);
}
