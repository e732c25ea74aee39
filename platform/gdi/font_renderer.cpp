/*
 * Turns a font request into a realised font: finds a font file, opens it, works out its measures
 * in pixels and renders glyphs as they are first asked for. RealizeFont answers from a cache that
 * is not emptied while the program runs, so its references stay good. A font for a dpi other than
 * 96 may get a twin realised at 96, whose scaled measures replace its own and keep layouts in
 * proportion. When no file can be opened the font still comes back, without a face.
 */
#include "platform/gdi/font_renderer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/font_face.h"
#include "platform/gdi/font_library.h"

namespace platform {

// Defined here, where font_face.h has made Face a complete type, as deleting the owned face needs
// it.
RealizedFont::RealizedFont() = default;
RealizedFont::~RealizedFont() = default;

namespace {

// One FreeType instance shared by the faces opened here. Null when it could not be started, and
// that answer is kept.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (!Fonts() || Fonts()->initFreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

bool IEquals(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // The casts matter: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    }
    return true;
}

// Windows face names to the metric-compatible Debian families.
const char* FamilyFor(const std::string& face) {
    if (IEquals(face, "Courier") || IEquals(face, "Courier New")) return "Liberation Mono";
    if (IEquals(face, "Tms Rmn") || IEquals(face, "Times New Roman")) return "Liberation Serif";
    // Any other name, known or not, ends up here, so a request always has a family to look for.
    return "Liberation Sans";
}

struct FoundFile {
    std::string path;
    int index = 0;
    bool bold = false;
    bool italic = false;
};

bool MatchFamily(const char* family, bool bold, bool italic, bool exact, FoundFile* found) {
    const FontLibrary* fc = Fonts();
    if (!fc || !fc->init()) return false;
    FcPattern* pattern = fc->patternCreate();
    fc->patternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    fc->patternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc->patternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc->patternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to be done before fontMatch, which expects a completed pattern.
    fc->configSubstitute(nullptr, pattern, FcMatchPattern);
    fc->defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->fontMatch(nullptr, pattern, &result);
    fc->patternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (fc->patternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        bool familyOk = !exact;
        if (exact && fc->patternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
            familyOk = std::strcmp((const char*)matchedFamily, family) == 0;
        }
        if (familyOk) {
            // Copied, because the string belongs to `match`, which is destroyed below.
            found->path = (const char*)file;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            fc->patternGetInteger(match, FC_INDEX, 0, &index);
            fc->patternGetInteger(match, FC_WEIGHT, 0, &weight);
            fc->patternGetInteger(match, FC_SLANT, 0, &slant);
            found->index = index;
            // Records what the file really is, not what was asked for; LoadFace decides from it
            // whether to embolden.
            found->bold = weight >= FC_WEIGHT_DEMIBOLD;
            found->italic = slant != FC_SLANT_ROMAN;
            ok = true;
        }
    }
    fc->patternDestroy(match);
    return ok;
}

// Rounds up, for a not negative and b positive.
int CeilDiv(long a, long b) { return (int)((a + b - 1) / b); }

void LoadFace(const FontRequest& request, RealizedFont& font) {
    bool bold = request.weight >= 600;
    FoundFile file;
    // The metric-compatible family is tried first, then whatever serves as sans-serif. If both
    // fail, the font is left without a face and its measures untouched.
    if (!MatchFamily(FamilyFor(request.face), bold, request.italic, true, &file) &&
        !MatchFamily("sans-serif", bold, request.italic, false, &file)) {
        return;
    }
    FT_Library library = Library();
    FT_Face ft = nullptr;
    if (!library || Fonts()->newFace(library, file.path.c_str(), file.index, &ft) != 0) return;
    font.face = std::make_unique<RealizedFont::Face>();
    font.face->ft = ft;

    // Windows sizes TrueType faces by their win ascent and descent.
    long upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    long ascentUnits = ft->ascender, descentUnits = -ft->descender;
    if (auto* os2 = (TT_OS2*)Fonts()->getSfntTable(ft, FT_SFNT_OS2)) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            descentUnits = os2->usWinDescent;
        }
    }
    // Last resort for a face with no usable measures: 0.9 em above the baseline and 0.2 em below.
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = upem * 9 / 10;
        descentUnits = upem / 5;
    }
    int ppem;
    // A negative height is the em size itself, a positive one the whole cell. With 2000 units per
    // em and 2200 for ascent plus descent, -13 gives 13 pixels per em and 22 gives 20.
    if (request.height < 0) {
        ppem = -request.height;
    } else if (request.height > 0) {
        ppem = (int)std::lround((double)request.height * upem / (ascentUnits + descentUnits));
    } else {
        ppem = 11;  // the 8-point size at 96 dpi
    }
    ppem = std::max(ppem, 1);
    Fonts()->setPixelSizes(ft, 0, (FT_UInt)ppem);

    // Rounded up so that no part of a glyph within these bounds is cut. At 13 pixels per em, 1800
    // and 400 units of 2000 give 11.7 and 2.6, so 12 and 3: height 15, internal leading 2.
    font.ascent = CeilDiv(ascentUnits * ppem, upem);
    font.descent = CeilDiv(descentUnits * ppem, upem);
    font.height = font.ascent + font.descent;
    font.internalLeading = std::max(0, font.height - ppem);
    // FreeType gives this in 1/64 pixel.
    font.maxCharWidth = std::max(1, (int)(ft->size->metrics.max_advance >> 6));
    font.syntheticBold = bold && !file.bold;
    if (font.syntheticBold) font.maxCharWidth += 1;
    // Has to follow setPixelSizes and syntheticBold, as the glyph is rendered now and kept: its
    // size and the extra bold column would otherwise be wrong for good.
    const GlyphImage& x = font.glyph('x');
    font.aveCharWidth = x.advance > 0 ? x.advance : std::max(1, ppem / 2);
}

// Rounds to the nearest pixel, halves up: 13 at 144 dpi is 19.5 and gives 20.
int ScaledTo(int pixelsAt96, int dpi) { return (pixelsAt96 * dpi + 48) / 96; }

// A scaled font takes every measure from its twin; only its glyphs are its own.
void TakeTwinMetrics(RealizedFont& font) {
    const RealizedFont& twin = *font.twin;
    font.ascent = ScaledTo(twin.ascent, font.dpi);
    font.height = ScaledTo(twin.height, font.dpi);
    // Taken as the difference so that ascent and descent still add up to the height. At 144 dpi,
    // 11 + 3 = 14 becomes 17 + 4 = 21; scaling the 3 by itself would give 5, and a sum of 22.
    font.descent = font.height - font.ascent;
    font.internalLeading = ScaledTo(twin.internalLeading, font.dpi);
    font.externalLeading = ScaledTo(twin.externalLeading, font.dpi);
    font.aveCharWidth = ScaledTo(twin.aveCharWidth, font.dpi);
    font.maxCharWidth = ScaledTo(twin.maxCharWidth, font.dpi);
}

}  // namespace

const GlyphImage& RealizedFont::glyph(uint8_t ch) {
    GlyphImage& g = glyphs[ch];
    if (g.loaded) return g;
    // Set before rendering, so a character that shows nothing or fails to render is not tried
    // again on each call.
    g.loaded = true;
    if (face && face->ft) RenderGlyph(*this, ch, g);
    if (g.advance == 0 && ch >= 0x20 && !(face && face->ft)) g.advance = aveCharWidth;
    return g;
}

// The advance in 1/64 pixel, with `next` 0 for no following character. A scaled font asks its
// twin, so line widths grow with the dpi rather than with the hinting: 7 pixels at 96 are 448, and
// at 120 dpi 560, or 8.75 pixels.
int RealizedFont::advance64(uint8_t ch, uint8_t next) {
    if (twin) return (twin->advance64(ch, next) * dpi + 48) / 96;
    int advance = glyph(ch).advance;
    if (next) advance += PairRoom(*this, ch, next);
    return advance * 64;
}

RealizedFont& RealizeFont(const FontRequest& request) {
    const bool scaled = request.heightAt96 != 0 && request.dpi != 96;
    using Key = std::tuple<std::string, int, int, bool, bool, bool, int, int>;
    static std::map<Key, std::unique_ptr<RealizedFont>> cache;
    // Built from what affects the result, not from the raw request: faces mapped to one family
    // share an entry, weights fall into two classes, and the dpi counts only for a scaled font.
    Key key{FamilyFor(request.face),
            request.height,
            request.weight >= 600 ? 700 : 400,
            request.italic,
            request.underline,
            request.strikeOut,
            scaled ? request.heightAt96 : 0,
            scaled ? request.dpi : 96};
    auto it = cache.find(key);
    if (it != cache.end()) return *it->second;
    auto font = std::make_unique<RealizedFont>();
    font->weight = request.weight >= 600 ? FW_BOLD : FW_NORMAL;
    font->underline = request.underline;
    font->strikeOut = request.strikeOut;
    LoadFace(request, *font);
    if (scaled) {
        FontRequest at96 = request;
        at96.height = request.heightAt96;
        at96.heightAt96 = 0;
        at96.dpi = 96;
        // Goes one level deep, since heightAt96 is 0 in the new request. The twin is owned by the
        // cache, and its address holds as the map grows.
        font->twin = &RealizeFont(at96);
        font->dpi = request.dpi;
        // Must come after LoadFace, whose own measures it overwrites.
        TakeTwinMetrics(*font);
    }
    // Taken before the move, which leaves `font` null; the object itself stays where it is.
    RealizedFont& ref = *font;
    cache.emplace(key, std::move(font));
    return ref;
}

}  // namespace platform
