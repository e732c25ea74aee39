/*
 * Draws lines and rectangle outlines one pixel thick with the DC's pen. InkOf turns the pen and
 * background into pixel values, and DrawLine puts them down, sending solid level and upright runs
 * to FillSolid and stepping through the rest pixel by pixel. A line leaves out its end point, so
 * that joined lines do not draw the shared point twice.
 */
#include <cstdlib>
#include <utility>

#include "platform/gdi.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi_objects.h"

using namespace platform;

namespace {

// As constructed it draws nothing, which is what InkOf returns for a null pen or a handle that is
// no pen.
struct PenInk {
    bool visible = false;
    bool dotted = false;
    uint32_t pixel = 0;
    bool fillGaps = false;  // OPAQUE background shows between the dots
    uint32_t gapPixel = 0;
};

PenInk InkOf(HDC dc, const DeviceContext& state) {
    PenInk ink;
    GdiObject* pen = LookupObject(state.pen, GdiKind::Pen);
    if (!pen || pen->style == PS_NULL) return ink;
    ink.visible = true;
    ink.dotted = pen->style == PS_DOT;
    ink.pixel = PixelForDC(dc, pen->colour);
    ink.fillGaps = state.bkMode == OPAQUE;
    ink.gapPixel = PixelForDC(dc, state.bkColour);
    return ink;
}

// A 1-pixel line from (x0, y0) up to but not including (x1, y1).
void DrawLine(DrawTarget& t, const PenInk& ink, int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int steps = std::max(dx, dy);
    if (!ink.dotted && (dx == 0 || dy == 0)) {
        int l = std::min(x0, x1), r = std::max(x0, x1), tp = std::min(y0, y1), b = std::max(y0, y1);
        // a straight run: leave out the end point only
        if (dy == 0) {
            // Which end is left out depends on the direction: from 5 to 10 covers 5 to 9, from 10
            // to 5 covers 10 down to 6.
            if (sx > 0)
                FillSolid(t, l, y0, r, y0 + 1, ink.pixel);
            else
                FillSolid(t, l + 1, y0, r + 1, y0 + 1, ink.pixel);
        } else {
            if (sy > 0)
                FillSolid(t, x0, tp, x0 + 1, b, ink.pixel);
            else
                FillSolid(t, x0, tp + 1, x0 + 1, b + 1, ink.pixel);
        }
        return;
    }
    // Bresenham's method: err tells which axis is behind, and a step may move both. From (0,0) to
    // (4,2) it draws (0,0), (1,0), (2,1), (3,1).
    int err = dx - dy, x = x0, y = y0;
    for (int i = 0; i < steps; ++i) {
        bool on = !ink.dotted || (i & 1) == 0;
        if (on)
            PutPixel(t, x, y, ink.pixel);
        else if (ink.fillGaps)
            PutPixel(t, x, y, ink.gapPixel);
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

BOOL LineTo(HDC dc, int16_t x, int16_t y) {
    DeviceContext* state = LookupDC(dc);
    if (!state) return FALSE;
    POINT from = state->position;
    // Set before anything can return early, so the position moves even when nothing is drawn.
    state->position = POINT{x, y};
    DrawTarget t;
    if (!OpenTarget(dc, t)) return TRUE;
    PenInk ink = InkOf(dc, *state);
    if (ink.visible) DrawLine(t, ink, from.x, from.y, x, y);
    return TRUE;
}

BOOL Rectangle(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    DeviceContext* state = LookupDC(dc);
    if (!state) return FALSE;
    int l = left, tp = top, r = right, b = bottom;
    if (l > r) std::swap(l, r);
    if (tp > b) std::swap(tp, b);
    DrawTarget t;
    if (!OpenTarget(dc, t)) return TRUE;
    PenInk ink = InkOf(dc, *state);
    GdiObject* brush = LookupObject(state->brush, GdiKind::Brush);
    bool fill = brush && !brush->hollow;
    uint32_t brushPixel = fill ? PixelForDC(dc, brush->colour) : 0;
    if (!ink.visible) {
        // without a pen the figure is a pixel smaller at the right and bottom
        if (fill) FillSolid(t, l, tp, r - 1, b - 1, brushPixel);
        return TRUE;
    }
    if (fill) FillSolid(t, l + 1, tp + 1, r - 1, b - 1, brushPixel);
    if (r - l < 1 || b - tp < 1) return TRUE;
    // In a figure one pixel across, the sides would run back over each other, and for a single
    // pixel each would be empty.
    if (r - l == 1 || b - tp == 1) {
        FillSolid(t, l, tp, r, b, ink.pixel);
        return TRUE;
    }
    // Each side starts at the corner the one before left out, so the outline closes with every
    // corner drawn once.
    DrawLine(t, ink, l, tp, r - 1, tp);
    DrawLine(t, ink, r - 1, tp, r - 1, b - 1);
    DrawLine(t, ink, r - 1, b - 1, l, b - 1);
    DrawLine(t, ink, l, b - 1, l, tp);
    return TRUE;
}
