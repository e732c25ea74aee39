// Logical palettes. The screen shows true colour, so a palette only keeps
// its entries; selecting and realising it changes no pixel.
#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_objects.h"

using namespace platform;

namespace {
constexpr UINT kMaxPaletteEntries = 1024;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries < 1 || palette->palNumEntries > kMaxPaletteEntries) {
        return 0;
    }
    GdiObject o;
    o.kind = GdiKind::Palette;
    o.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return AddObject(std::move(o));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
    (void)forceBackground;
    DeviceContext* state = LookupDC(dc);
    if (!state || !LookupObject(palette, GdiKind::Palette)) return 0;
    HPALETTE previous = state->palette;
    state->palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    DeviceContext* state = LookupDC(dc);
    if (!state) return 0;
    GdiObject* palette = LookupObject(state->palette, GdiKind::Palette);
    // The default palette's colours are always there: nothing to realise.
    if (!palette || palette->stock) return 0;
    return (UINT)palette->entries.size();
}

// With no buffer, the number of entries the palette holds.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    GdiObject* o = LookupObject(palette, GdiKind::Palette);
    if (!o) return 0;
    UINT size = (UINT)o->entries.size();
    if (!entries) return size;
    if (start >= size) return 0;
    UINT n = std::min<UINT>(count, size - start);
    std::copy_n(o->entries.begin() + start, n, entries);
    return n;
}
