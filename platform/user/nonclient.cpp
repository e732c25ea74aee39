// The Windows 3.1 frame and caption. The window manager decides how big they
// are (NonClientFor); this draws them and says which part a point hits.
#include "platform/user/nonclient.h"

#include <string>

#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user.h"
#include "platform/user/look.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// Holds what painting and hit testing both need, in window coordinates, so that a click lands on
// the part that was drawn there. Without a caption both rectangles stay empty.
struct Layout {
    int width = 0, height = 0;
    NonClientMetrics m;
    RECT caption{};    // window coordinates, without the line below it
    RECT systemBox{};  // empty when the window has no system menu
};

// Returns false, with `out` untouched, when the window has no screen rectangle.
bool LayoutOf(HWND window, Layout* out) {
    RECT wr;
    if (!WindowScreenRect(window, &wr)) return false;
    DWORD style = GetWindowLong(window, GWL_STYLE);
    Layout l;
    l.width = wr.right - wr.left;
    l.height = wr.bottom - wr.top;
    l.m = NonClientFor(style, GetWindowLong(window, GWL_EXSTYLE));
    if (l.m.captionHeight > 0) {
        // The top metric counts the frame, the caption and the line under it. With top 23 and
        // captionHeight 19 the caption covers rows 4 to 21, and row 22 is left for the line.
        int top = l.m.top - l.m.captionHeight;
        l.caption =
            RECT{l.m.left, (int16_t)top, (int16_t)(l.width - l.m.right), (int16_t)(l.m.top - 1)};
        if (style & WS_SYSMENU) {
            // The box is square, as wide as the caption is high.
            int side = l.caption.bottom - l.caption.top;
            l.systemBox = RECT{l.caption.left, l.caption.top, (int16_t)(l.caption.left + side),
                               l.caption.bottom};
        }
    }
    *out = l;
    return true;
}

// The left metric serves as the thickness of all four sides. Below 3 pixels there is no room for a
// band between two lines, so the frame is one solid colour.
void PaintFrame(HDC dc, const Layout& l, bool active) {
    RECT whole{0, 0, (int16_t)l.width, (int16_t)l.height};
    int frame = l.m.left;
    if (frame <= 0) return;
    if (frame < 3) {
        FrameSolid(dc, whole, frame, ColourFrame);
        return;
    }
    // Outer line, the coloured band, the inner line.
    FrameSolid(dc, whole, 1, ColourFrame);
    RECT band{1, 1, (int16_t)(l.width - 1), (int16_t)(l.height - 1)};
    FrameSolid(dc, band, frame - 2, active ? ColourActiveCaption : ColourFace);
    // Starts on the frame's last pixel: in a frame of 4 the outer line is pixel 0, the band pixels
    // 1 and 2, and this line pixel 3.
    RECT inner{(int16_t)(frame - 1), (int16_t)(frame - 1), (int16_t)(l.width - frame + 1),
               (int16_t)(l.height - frame + 1)};
    FrameSolid(dc, inner, 1, ColourFrame);
}

void PaintSystemBox(HDC dc, const RECT& box) {
    FillSolid(dc, box, ColourFace);
    // The separating line on its right.
    FillSolid(dc, box.right - 1, box.top, box.right, box.bottom, ColourFrame);
    // The separator is not counted, so the bar is centred in what is left of it. A box 18 wide at
    // 0 gives side 17 and a bar from 3 up to 14, with 3 free pixels on either side.
    int side = box.right - box.left - 1;
    int barLeft = box.left + side / 4 - 1;
    int barRight = box.right - 1 - side / 4 + 1;
    int barTop = box.top + (box.bottom - box.top) / 2 - 2;
    // A white bar with a black outline and a grey shadow: the system-menu key.
    FillSolid(dc, barLeft + 1, barTop + 1, barRight + 1, barTop + 5, ColourShadow);
    // Covers the shadow except for its last column and row, so the order of these fills matters.
    FillSolid(dc, barLeft, barTop, barRight, barTop + 4, ColourFrame);
    FillSolid(dc, barLeft + 1, barTop + 1, barRight - 1, barTop + 3, ColourHighlight);
}

void PaintCaption(HWND window, HDC dc, const Layout& l, bool active) {
    if (l.m.captionHeight <= 0) return;
    FillSolid(dc, l.caption, active ? ColourActiveCaption : ColourInactiveCaption);
    // Fills the row that LayoutOf kept out of the caption rectangle.
    FillSolid(dc, l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1,
              ColourFrame);
    RECT textArea = l.caption;
    // The title is centred in the space beside the system box, not in the whole caption.
    if (l.systemBox.right > l.systemBox.left) {
        PaintSystemBox(dc, l.systemBox);
        textArea.left = l.systemBox.right;
    }
    char title[256];
    int16_t n = GetWindowText(window, title, sizeof title);
    if (n <= 0) return;
    SelectObject(dc, CaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? ColourHighlight : ColourWindowText);
    // DT_NOPREFIX keeps an ampersand in a title as a plain character.
    DrawText(dc, title, n, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void PaintNonClient(HWND window, bool active) {
    Layout l;
    if (!LayoutOf(window, &l)) return;
    if (l.m.left == 0 && l.m.top == 0 && l.m.right == 0 && l.m.bottom == 0) return;
    HDC dc = GetDCClipped(window, true, nullptr);
    if (!dc) return;
    PaintFrame(dc, l, active);
    PaintCaption(window, dc, l, active);
    ReleaseDC(window, dc);
}

// The client area is tested first, then the caption. A point on the frame itself gives HTNOWHERE.
int16_t NonClientHitTest(HWND window, POINT screenPoint) {
    RECT wr;
    if (!WindowScreenRect(window, &wr)) return HTNOWHERE;
    int x = screenPoint.x - wr.left, y = screenPoint.y - wr.top;
    Layout l;
    if (!LayoutOf(window, &l)) return HTNOWHERE;
    if (!Inside(RECT{0, 0, (int16_t)l.width, (int16_t)l.height}, x, y)) return HTNOWHERE;
    RECT client{l.m.left, l.m.top, (int16_t)(l.width - l.m.right),
                (int16_t)(l.height - l.m.bottom)};
    if (Inside(client, x, y)) return HTCLIENT;
    if (l.m.captionHeight > 0) {
        // The line below the caption counts as caption, even under the system box, whose rectangle
        // ends above it.
        RECT band{l.caption.left, l.caption.top, l.caption.right, (int16_t)(l.caption.bottom + 1)};
        if (Inside(band, x, y)) return Inside(l.systemBox, x, y) ? HTSYSMENU : HTCAPTION;
    }
    return HTNOWHERE;
}

}  // namespace platform
