// The table of GDI objects (brushes, pens, fonts, palettes) behind the
// 16-bit handles, with the stock objects at fixed places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

namespace platform {

struct RealizedFont;

enum class GdiKind : uint8_t { Free, Brush, Pen, Font, Palette };

#define PS_NULL 5

struct FontRequest {
    int16_t height = 0;
    int16_t width = 0;
    int16_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;
    // A font sized in points for a screen of `dpi` dots per inch is drawn at
    // `height` but measures as the one of `heightAt96` pixels, scaled (0: none).
    int16_t heightAt96 = 0;
    int16_t dpi = 96;
};

struct GdiObject {
    GdiKind kind = GdiKind::Free;
    bool stock = false;
    // brush: hollow when `hollow`; pen: `style` PS_SOLID, PS_DOT or PS_NULL
    bool hollow = false;
    int16_t style = PS_SOLID;
    int16_t width = 1;
    COLORREF colour = 0;
    FontRequest font;
    RealizedFont* realized = nullptr;  // resolved on first use
    std::vector<PALETTEENTRY> entries;
};

// Null for a handle that is no live object, or is not of the kind asked for.
GdiObject* LookupObject(HGDIOBJ handle);
GdiObject* LookupObject(HGDIOBJ handle, GdiKind kind);
HGDIOBJ AddObject(GdiObject object);

// The face a font object draws with (realised on first use, never null).
RealizedFont& FontOf(HFONT font);

// True while some DC has the object selected.
bool IsSelectedAnywhere(HGDIOBJ handle);

void ResetObjectTable();
// Forgets the shared dialog font (its handle died with the object table).
void ResetFontState();

}  // namespace platform
