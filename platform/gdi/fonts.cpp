/*
 * Creates font objects and measures the fonts behind them. A font object holds only the request:
 * FontOf realises it when something first measures or draws with it, so CreateFont loads no face.
 * The dialog fonts are made on demand, one per resolution, and their handles are kept in
 * dialogFonts for later calls.
 */
#include <cstring>
#include <map>

#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/font_sizes.h"
#include "platform/gdi/font_renderer.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/screen_resolution.h"

namespace platform {

namespace {
std::map<int, HFONT> dialogFonts;  // by dots per inch
}

HFONT DialogFontAt(int dpi) {
    HFONT& font = dialogFonts[dpi];
    // A resolution not seen before gives handle 0, which is no object, so the first use and a font
    // deleted since take the same path.
    if (!LookupObject(font, GdiKind::Font))
        font = CreateFontForDpi(8, FW_NORMAL, "MS Sans Serif", dpi);
    return font;
}

HFONT CreateFontForDpi(int points, int weight, const char* face, int dpi) {
    HFONT font = CreateFont((int16_t)-FontPixels(points, dpi), 0, 0, 0, (int16_t)weight, 0, 0, 0,
                            ANSI_CHARSET, 0, 0, 0, DEFAULT_PITCH | FF_SWISS, face);
    GdiObject* o = LookupObject(font, GdiKind::Font);
    if (o && dpi != 96) {
        // Must be set before the first FontOf call on this handle, which realises the request and
        // keeps the result; a later change would go unseen.
        o->font.heightAt96 = (int16_t)-FontPixels(points, 96);
        o->font.dpi = (int16_t)dpi;
    }
    return font;
}

HFONT DialogFont() { return DialogFontAt(ScreenDpi()); }

// As Windows measures it: the width of the 52 letters, averaged and rounded.
void FontBaseUnits(HFONT font, int16_t* baseX, int16_t* baseY) {
    RealizedFont& f = FontOf(font);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = 0;
    for (const char* p = kLetters; *p; ++p) width += f.advance64((uint8_t)*p, 0);
    // The sum is in 64ths of a pixel, so one division both averages and converts, and adding half
    // the divisor rounds to nearest: 338 pixels over 52 letters is 6.5 and gives 7.
    if (baseX) *baseX = (int16_t)((width + 26 * 64) / (52 * 64));
    if (baseY) *baseY = (int16_t)f.height;
}

// Once the object table is rebuilt, a kept handle could name some other font, and DialogFontAt,
// which checks only the kind, would accept it.
void ResetFontState() { dialogFonts.clear(); }

}  // namespace platform

using namespace platform;

HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation,
                 int16_t weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 LPCSTR face) {
    (void)escapement, (void)orientation, (void)charSet, (void)outPrecision;
    (void)clipPrecision, (void)quality, (void)pitchAndFamily;
    GdiObject o;
    o.kind = GdiKind::Font;
    o.font.height = height;
    o.font.width = width;
    o.font.weight = weight;
    o.font.italic = italic != 0;
    o.font.underline = underline != 0;
    o.font.strikeOut = strikeOut != 0;
    // Windows allows a face name 31 characters and a terminator; a longer one is cut, and a null
    // one leaves the name empty.
    if (face) o.font.face.assign(face, strnlen(face, 31));
    return AddObject(std::move(o));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    DeviceContext* state = LookupDC(dc);
    if (!state || !metrics) return FALSE;
    RealizedFont& f = FontOf(state->font);
    metrics->tmHeight = (int16_t)f.height;
    metrics->tmAscent = (int16_t)f.ascent;
    metrics->tmDescent = (int16_t)f.descent;
    metrics->tmInternalLeading = (int16_t)f.internalLeading;
    metrics->tmExternalLeading = (int16_t)f.externalLeading;
    metrics->tmAveCharWidth = (int16_t)f.aveCharWidth;
    metrics->tmMaxCharWidth = (int16_t)f.maxCharWidth;
    metrics->tmWeight = (int16_t)f.weight;
    return TRUE;
}
