/*
 * Fills, frames and inverts areas of a DC, and reads and writes single pixels. Each call opens a
 * DrawTarget and draws only where that is visible. PatBlt combines the DC's selected brush with
 * the destination as the raster code says, while FillRect and FrameRect are handed their brush.
 * The inverting calls work by exclusive or, so the same call made twice restores the picture.
 */
#include "platform/gdi.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/trace.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

using namespace platform;

namespace {

constexpr COLORREF kInvalidColour = 0xFFFFFFFFu;

// The ternary raster code of a ROP (bit P*4 + S*2 + D is the result) for
// operations on pattern and destination alone.
uint32_t ApplyPatternRop(uint8_t code, uint32_t p, uint32_t d) {
    // Builds the result from the combinations of P and D that the code sets, reading only the bits
    // with S = 0; UsesSource has made sure the others agree. For 0x5A bits 1 and 4 count: (~p & d)
    // | (p & ~d), an exclusive or.
    uint32_t r = 0;
    for (int i : {0, 1, 4, 5}) {
        if (!((code >> i) & 1)) continue;
        uint32_t pt = (i & 4) ? p : ~p;
        uint32_t dt = (i & 1) ? d : ~d;
        r |= pt & dt;
    }
    // The complements set the top byte, which is no part of the colour.
    return r & 0xFFFFFFu;
}

// Compares the result bits for S = 1 with those for S = 0. For 0xF0 both sides are 0x30, so the
// source does not matter; for 0xCC they are 0x33 and 0, so it does.
bool UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Windows' rule for a negative extent: the rectangle reaches back from the
// pixel after the start point.
void Normalise(int start, int extent, int* from, int* to) {
    // The end is exclusive: start 10 with extent -3 gives 8 to 11, the pixels 8, 9 and 10. An
    // extent of 0 gives an empty range.
    if (extent >= 0) {
        *from = start;
        *to = start + extent;
    } else {
        *from = start + extent + 1;
        *to = start + 1;
    }
}

void TracePatBlt(const DeviceContext* dc, int x, int y, int w, int h, DWORD rop) {
    TraceSink* sink = CurrentTraceSink();
    if (sink && !IsSystemClassWindow(dc->window)) sink->patBlt(x, y, w, h, rop);
}

// The brush's colour for a pattern, false for a hollow or unknown brush.
bool BrushPixel(HDC dc, HBRUSH brush, uint32_t* pixel) {
    GdiObject* o = LookupObject(brush, GdiKind::Brush);
    if (!o || o->hollow) return false;
    *pixel = PixelForDC(dc, o->colour);
    return true;
}

void FillWithBrush(DrawTarget& t, HBRUSH brush, int l, int tp, int r, int b) {
    uint32_t pixel;
    if (BrushPixel(t.handle, brush, &pixel)) FillSolid(t, l, tp, r, b, pixel);
}

}  // namespace

BOOL PatBlt(HDC dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) {
    DeviceContext* state = LookupDC(dc);
    if (!state) return FALSE;
    // Comes before the raster code is checked, so calls refused below are traced too, with the
    // extents as the caller gave them.
    TracePatBlt(state, x, y, width, height, rop);
    // The third byte of the ROP holds the raster code: PATCOPY, 0x00F00021, gives 0xF0.
    uint8_t code = (uint8_t)(rop >> 16);
    if (UsesSource(code)) return FALSE;

    DrawTarget t;
    if (!OpenTarget(dc, state, t)) return TRUE;
    int l, r, tp, b;
    Normalise(x, width, &l, &r);
    Normalise(y, height, &tp, &b);
    // These codes do not depend on the pattern, so they are settled before the brush is looked at
    // and work with a hollow one too.
    switch (code) {
    case 0x00:
        FillSolid(t, l, tp, r, b, 0x000000);
        return TRUE;  // BLACKNESS
    case 0xFF:
        FillSolid(t, l, tp, r, b, 0xFFFFFF);
        return TRUE;  // WHITENESS
    case 0x55:
        FillXor(t, l, tp, r, b, 0xFFFFFF);
        return TRUE;  // DSTINVERT
    case 0xAA:
        return TRUE;  // the destination itself
    default:
        break;
    }
    GdiObject* brush = LookupObject(state->brush, GdiKind::Brush);
    if (brush && brush->hollow) return TRUE;  // a hollow brush puts no pattern down
    // A brush handle that no longer resolves counts as a white pattern.
    uint32_t p = brush ? PixelForDC(dc, brush->colour) : 0xFFFFFF;
    switch (code) {
    case 0xF0:
        FillSolid(t, l, tp, r, b, p);
        break;  // PATCOPY
    case 0x5A:
        FillXor(t, l, tp, r, b, p);
        break;  // PATINVERT
    default:
        ForEachVisibleSpan(t, l, tp, r, b, [code, p](uint32_t* row, int count, int, int) {
            for (int i = 0; i < count; ++i) row[i] = ApplyPatternRop(code, p, row[i]);
        });
        break;
    }
    return TRUE;
}

int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    DrawTarget t;
    // With t.dc set the call still counts as done, though nothing is drawn.
    if (!OpenTarget(dc, t)) return t.dc ? 1 : 0;
    FillWithBrush(t, brush, rect->left, rect->top, rect->right, rect->bottom);
    return 1;
}

int16_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    DrawTarget t;
    if (!OpenTarget(dc, t)) return t.dc ? 1 : 0;
    int l = rect->left, tp = rect->top, r = rect->right, b = rect->bottom;
    if (l >= r || tp >= b) return 1;
    FillWithBrush(t, brush, l, tp, r, tp + 1);
    if (b - 1 > tp) FillWithBrush(t, brush, l, b - 1, r, b);
    // The sides leave out the top and bottom rows, which already hold the corners.
    FillWithBrush(t, brush, l, tp + 1, l + 1, b - 1);
    if (r - 1 > l) FillWithBrush(t, brush, r - 1, tp + 1, r, b - 1);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    if (!rect) return FALSE;
    DrawTarget t;
    if (!OpenTarget(dc, t)) return t.dc ? TRUE : FALSE;
    FillXor(t, rect->left, rect->top, rect->right, rect->bottom, 0xFFFFFF);
    return TRUE;
}

// Every other pixel of the frame, inverted: drawing it again takes it away.
void DrawFocusRect(HDC dc, const RECT* rect) {
    if (!rect) return;
    DrawTarget t;
    if (!OpenTarget(dc, t)) return;
    int l = rect->left, tp = rect->top, r = rect->right, b = rect->bottom;
    if (l >= r || tp >= b) return;
    auto dotted = [](uint32_t* row, int count, int x, int y) {
        for (int i = 0; i < count; ++i) {
            // The parity comes from the pixel's own coordinates, so the dots do not shift where
            // clipping cuts a span, and a second call hits the same pixels.
            if (((x + i + y) & 1) == 0) row[i] ^= 0xFFFFFFu;
        }
    };
    ForEachVisibleSpan(t, l, tp, r, tp + 1, dotted);
    // Without this test a frame one row high would be inverted twice and vanish; the right side
    // has the same test for a frame one column wide.
    if (b - 1 > tp) ForEachVisibleSpan(t, l, b - 1, r, b, dotted);
    ForEachVisibleSpan(t, l, tp + 1, l + 1, b - 1, dotted);
    if (r - 1 > l) ForEachVisibleSpan(t, r - 1, tp + 1, r, b - 1, dotted);
}

COLORREF SetPixel(HDC dc, int16_t x, int16_t y, COLORREF colour) {
    DrawTarget t;
    if (!OpenTarget(dc, t) || !IsVisible(t, x, y)) return kInvalidColour;
    uint32_t pixel = PixelForDC(dc, colour);
    PutPixel(t, x, y, pixel);
    // Reports the colour as converted for the DC, which may differ from the one asked for.
    return RgbFromPixel(pixel);
}

COLORREF GetPixel(HDC dc, int16_t x, int16_t y) {
    DrawTarget t;
    if (!OpenTarget(dc, t)) return kInvalidColour;
    if (!IsVisible(t, x, y)) return kInvalidColour;
    return RgbFromPixel(VisiblePixel(t, x, y) & 0xFFFFFFu);
}
