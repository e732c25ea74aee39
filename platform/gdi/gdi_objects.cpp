/*
 * Keeps all GDI objects in one vector, where a handle is the slot number plus kFirstHandle. The
 * first slots belong to the stock objects, made on the first lookup or addition; AddObject fills
 * the others and DeleteObject marks them Free without moving anything, so the remaining handles
 * stay good. A pointer from LookupObject holds only until the vector next grows or is rebuilt, so
 * it must not be kept across an AddObject call.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstring>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/font_renderer.h"

namespace platform {

namespace {

// Handles of objects start here; stock object n has handle kFirstHandle + n.
constexpr HGDIOBJ kFirstHandle = 0x0100;
// Must be greater than every stock object number, as those index the table directly. Numbers that
// have no object here stay Free and fail the lookup.
constexpr size_t kStockSlots = 16;
// Counts the stock slots too, so the highest handle is 0x0100 + 0x6FFF = 0x70FF, which fits in 16
// bits.
constexpr size_t kMaxObjects = 0x7000;

std::vector<GdiObject> objects;
// Where AddObject starts looking for a free slot. Never below kStockSlots, or the subtraction
// there would wrap around.
size_t searchFrom = kStockSlots;

GdiObject StockBrush(COLORREF colour, bool hollow = false) {
    GdiObject o;
    o.kind = GdiKind::Brush;
    o.stock = true;
    o.colour = colour;
    o.hollow = hollow;
    return o;
}

GdiObject StockPen(COLORREF colour, int16_t style) {
    GdiObject o;
    o.kind = GdiKind::Pen;
    o.stock = true;
    o.colour = colour;
    o.style = style;
    return o;
}

GdiObject StockFont(int16_t height, int16_t weight, const char* face) {
    GdiObject o;
    o.kind = GdiKind::Font;
    o.stock = true;
    o.font.height = height;
    o.font.weight = weight;
    o.font.face = face;
    return o;
}

// The 20 colours that a palette device reserves; what DEFAULT_PALETTE holds.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Starts the table afresh: handles from AddObject stop resolving until their slots are filled
// again, and the stock fonts are realised anew on their next use.
void MakeStockObjects() {
    objects.assign(kStockSlots, GdiObject{});
    objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(0, true);
    objects[WHITE_PEN] = StockPen(RGB(255, 255, 255), PS_SOLID);
    objects[BLACK_PEN] = StockPen(RGB(0, 0, 0), PS_SOLID);
    objects[NULL_PEN] = StockPen(0, PS_NULL);
    // Windows 3.1's system font is a bold face with 16-pixel cells.
    objects[SYSTEM_FONT] = StockFont(16, FW_BOLD, "System");
    objects[ANSI_VAR_FONT] = StockFont(-11, FW_NORMAL, "MS Sans Serif");
    GdiObject palette;
    palette.kind = GdiKind::Palette;
    palette.stock = true;
    palette.entries.assign(kDefaultPalette, kDefaultPalette + 20);
    objects[DEFAULT_PALETTE] = palette;
    searchFrom = kStockSlots;
}

}  // namespace

GdiObject* LookupObject(HGDIOBJ handle) {
    if (objects.empty()) MakeStockObjects();
    if (handle < kFirstHandle) return nullptr;
    size_t slot = handle - kFirstHandle;
    // The Free test is what makes the handle of a deleted object fail until its slot is reused.
    if (slot >= objects.size() || objects[slot].kind == GdiKind::Free) return nullptr;
    return &objects[slot];
}

GdiObject* LookupObject(HGDIOBJ handle, GdiKind kind) {
    GdiObject* o = LookupObject(handle);
    return o && o->kind == kind ? o : nullptr;
}

HGDIOBJ AddObject(GdiObject object) {
    if (objects.empty()) MakeStockObjects();
    object.stock = false;
    // Reuse a free slot after the last one handed out, so a stale handle
    // does not at once name a new object.
    size_t n = objects.size();
    // Goes once round the slots after the stock ones, wrapping at the end: with 20 slots and
    // searchFrom at 18 it tries 18, 19, 16, 17. With only stock slots the loop does not run, so
    // the remainder is never taken by zero.
    for (size_t i = 0; i < n - kStockSlots; ++i) {
        size_t slot = kStockSlots + (searchFrom - kStockSlots + i) % (n - kStockSlots);
        if (objects[slot].kind == GdiKind::Free) {
            objects[slot] = std::move(object);
            searchFrom = slot + 1 < n ? slot + 1 : kStockSlots;
            return (HGDIOBJ)(kFirstHandle + slot);
        }
    }
    // The table is full; 0 can stand for failure because handles begin at kFirstHandle.
    if (n >= kMaxObjects) return 0;
    objects.push_back(std::move(object));
    searchFrom = kStockSlots;
    return (HGDIOBJ)(kFirstHandle + n);
}

RealizedFont& FontOf(HFONT handle) {
    GdiObject* o = LookupObject(handle, GdiKind::Font);
    // The system font stands in for a handle that is 0, deleted or of another kind. It is always
    // found, since DeleteObject leaves stock objects in place.
    if (!o) o = LookupObject(GetStockObject(SYSTEM_FONT), GdiKind::Font);
    // The object only borrows the realised font, which lives as long as the process, so deleting
    // the object has nothing to release.
    if (!o->realized) o->realized = &RealizeFont(o->font);
    return *o->realized;
}

bool IsSelectedAnywhere(HGDIOBJ handle) {
    bool selected = false;
    ForEachDC([&](const DeviceContext& dc) {
        if (dc.brush == handle || dc.pen == handle || dc.font == handle || dc.palette == handle) {
            selected = true;
        }
    });
    return selected;
}

void ResetObjectTable() { MakeStockObjects(); }

}  // namespace platform

using platform::AddObject;
using platform::GdiKind;
using platform::GdiObject;
using platform::LookupObject;

HGDIOBJ GetStockObject(int16_t object) {
    switch (object) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_PALETTE:
        LookupObject(0);  // makes the stock objects on first use
        return (HGDIOBJ)(platform::kFirstHandle + object);
    default:
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* o = LookupObject(handle);
    if (!o) return FALSE;
    // Reported as done but left alone, so a program may delete whatever it had selected without
    // knowing that it was stock.
    if (o->stock) return TRUE;
    // Freeing what a DC still draws with would leave it drawing with garbage.
    if (platform::IsSelectedAnywhere(handle)) return FALSE;
    *o = GdiObject{};
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject o;
    o.kind = GdiKind::Brush;
    o.colour = colour;
    return AddObject(std::move(o));
}

HPEN CreatePen(int16_t style, int16_t width, COLORREF colour) {
    GdiObject o;
    o.kind = GdiKind::Pen;
    // Styles that DrawLine has no pattern for, such as dashes, become solid.
    o.style = style == PS_DOT || style == PS_NULL ? style : PS_SOLID;
    o.width = width < 1 ? 1 : width;
    o.colour = colour;
    return AddObject(std::move(o));
}
