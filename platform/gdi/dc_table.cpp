/*
 * Keeps the device contexts behind the HDC handles: a slot is filled with default objects and
 * colours when a DC is opened and cleared when it is released. A handle is kFirstDC plus the slot
 * number, and the calls that take one resolve it through LookupDC, so a handle without a live slot
 * ends in a failure value. Opening a DC tells the caret code before drawing and releasing it tells
 * it after, so the two must be paired. The setters store state and hand back the old value for the
 * caller to restore.
 */
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pending_fills.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "platform/user/caret.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// With kMaxDCs slots the handles run from 0x8000 to 0x8FFF, which leaves 0 free to mean failure.
constexpr HDC kFirstDC = 0x8000;
constexpr size_t kMaxDCs = 0x1000;

// Growing can move the entries, so a DeviceContext* from LookupDC must not be kept across a GetDC.
std::vector<DeviceContext> dcs;

HDC NewDC(HWND window, bool wholeWindow, const RECT* screenClip) {
    // The first free slot is taken, so a released handle's value can come back for another DC;
    // drop a handle once it is released.
    size_t slot = 0;
    while (slot < dcs.size() && dcs[slot].used) ++slot;
    if (slot == dcs.size()) {
        if (dcs.size() >= kMaxDCs) return 0;
        dcs.emplace_back();
    }
    DeviceContext& dc = dcs[slot];
    dc = DeviceContext{};
    dc.used = true;
    dc.window = window;
    dc.wholeWindow = wholeWindow;
    if (screenClip) {
        dc.hasScreenClip = true;
        dc.screenClip = *screenClip;
    }
    dc.brush = GetStockObject(WHITE_BRUSH);
    dc.pen = GetStockObject(BLACK_PEN);
    dc.font = GetStockObject(SYSTEM_FONT);
    dc.palette = GetStockObject(DEFAULT_PALETTE);
    dc.bkColour = RGB(255, 255, 255);
    dc.textColour = RGB(0, 0, 0);
    dc.bkMode = OPAQUE;
    return (HDC)(kFirstDC + slot);
}

}  // namespace

DeviceContext* LookupDC(HDC handle) {
    if (handle < kFirstDC) return nullptr;
    size_t slot = handle - kFirstDC;
    if (slot >= dcs.size() || !dcs[slot].used) return nullptr;
    return &dcs[slot];
}

DeviceContext* DCTableBegin() { return dcs.data(); }
DeviceContext* DCTableEnd() { return dcs.data() + dcs.size(); }

void ResetDCTable() { dcs.clear(); }

HDC GetDCClipped(HWND window, bool wholeWindow, const RECT* screenClip) {
    if (window != 0 && !IsWindow(window)) return 0;
    HDC dc = NewDC(window, wholeWindow, screenClip);
    if (dc) CaretBeforeDrawing(window);
    return dc;
}

uint32_t PixelForDC(HDC handle, COLORREF colour) {
    // 0x01000005 names entry 5 of the DC's selected palette; an index past the palette's end gives
    // black.
    if ((colour >> 24) == 0x01) {
        DeviceContext* dc = LookupDC(handle);
        GdiObject* palette = dc ? LookupObject(dc->palette, GdiKind::Palette) : nullptr;
        size_t index = colour & 0xFFFF;
        if (!palette || index >= palette->entries.size()) return 0;
        const PALETTEENTRY& e = palette->entries[index];
        return ((uint32_t)e.peRed << 16) | ((uint32_t)e.peGreen << 8) | e.peBlue;
    }
    // Drops the high byte, then swaps red and blue: 0x000000FF, red, becomes 0x00FF0000.
    return PixelFromRgb(colour & 0xFFFFFF);
}

void ResetGdiState() {
    DropPendingFills();
    ResetDCTable();
    ResetObjectTable();
    ResetFontState();
}

}  // namespace platform

using platform::DeviceContext;
using platform::GdiKind;
using platform::GdiObject;
using platform::LookupDC;
using platform::LookupObject;

// A window's DC draws on its client area; GetDC(0) gives one that measures
// text but draws nowhere.
HDC GetDC(HWND window) { return platform::GetDCClipped(window, false, nullptr); }

int16_t ReleaseDC(HWND window, HDC handle) {
    (void)window;  // as on Windows 3.1, the DC alone says what is released
    DeviceContext* dc = LookupDC(handle);
    if (!dc) return 0;
    // Saved first, since the reset below clears the window that the caret code is told about.
    HWND drewOn = dc->window;
    *dc = DeviceContext{};
    platform::CaretAfterDrawing(drewOn);
    return 1;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = LookupDC(handle);
    GdiObject* o = LookupObject(object);
    if (!dc || !o) return 0;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case GdiKind::Brush:
        slot = &dc->brush;
        break;
    case GdiKind::Pen:
        slot = &dc->pen;
        break;
    case GdiKind::Font:
        slot = &dc->font;
        break;
    default:
        return 0;  // palettes go through SelectPalette
    }
    HGDIOBJ previous = *slot;
    *slot = object;
    // The caller selects this again before deleting its own object, so that the DC does not keep a
    // deleted handle.
    return previous;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = LookupDC(handle);
    // RGB colours have a high byte of 0, so this value tells failure apart from black.
    if (!dc) return 0x80000000u;
    COLORREF previous = dc->bkColour;
    dc->bkColour = colour;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    DeviceContext* dc = LookupDC(handle);
    return dc ? dc->bkColour : 0;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = LookupDC(handle);
    if (!dc) return 0x80000000u;
    COLORREF previous = dc->textColour;
    dc->textColour = colour;
    return previous;
}

COLORREF GetTextColor(HDC handle) {
    DeviceContext* dc = LookupDC(handle);
    return dc ? dc->textColour : 0;
}

int16_t SetBkMode(HDC handle, int16_t mode) {
    DeviceContext* dc = LookupDC(handle);
    // 0 is neither TRANSPARENT nor OPAQUE, so it marks a dead DC or an unknown mode.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int16_t previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

DWORD MoveTo(HDC handle, int16_t x, int16_t y) {
    DeviceContext* dc = LookupDC(handle);
    if (!dc) return 0;
    POINT previous = dc->position;
    dc->position = POINT{x, y};
    return (DWORD)MAKELONG(previous.x, previous.y);
}
