#include "platform/gdi/font_renderer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/font_library.h"
#include "platform/text/cp1252.h"

namespace platform {

struct RealizedFont::Face {
    FT_Face ft = nullptr;
    ~Face() {
        if (ft) Fonts()->doneFace(ft);
    }
};

RealizedFont::RealizedFont() = default;
RealizedFont::~RealizedFont() = default;

namespace {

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
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    }
    return true;
}

// Windows face names to the metric-compatible Debian families.
const char* FamilyFor(const std::string& face) {
    if (IEquals(face, "Courier") || IEquals(face, "Courier New")) return "Liberation Mono";
    if (IEquals(face, "Tms Rmn") || IEquals(face, "Times New Roman")) return "Liberation Serif";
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
            found->path = (const char*)file;
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            fc->patternGetInteger(match, FC_INDEX, 0, &index);
            fc->patternGetInteger(match, FC_WEIGHT, 0, &weight);
            fc->patternGetInteger(match, FC_SLANT, 0, &slant);
            found->index = index;
            found->bold = weight >= FC_WEIGHT_DEMIBOLD;
            found->italic = slant != FC_SLANT_ROMAN;
            ok = true;
        }
    }
    fc->patternDestroy(match);
    return ok;
}

int CeilDiv(long a, long b) { return (int)((a + b - 1) / b); }

void LoadFace(const FontRequest& request, RealizedFont& font) {
    bool bold = request.weight >= 600;
    FoundFile file;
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
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = upem * 9 / 10;
        descentUnits = upem / 5;
    }
    int ppem;
    if (request.height < 0) {
        ppem = -request.height;
    } else if (request.height > 0) {
        ppem = (int)std::lround((double)request.height * upem / (ascentUnits + descentUnits));
    } else {
        ppem = 11;  // the 8-point size at 96 dpi
    }
    ppem = std::max(ppem, 1);
    Fonts()->setPixelSizes(ft, 0, (FT_UInt)ppem);

    font.ascent = CeilDiv(ascentUnits * ppem, upem);
    font.descent = CeilDiv(descentUnits * ppem, upem);
    font.height = font.ascent + font.descent;
    font.internalLeading = std::max(0, font.height - ppem);
    font.maxCharWidth = std::max(1, (int)(ft->size->metrics.max_advance >> 6));
    font.syntheticBold = bold && !file.bold;
    if (font.syntheticBold) font.maxCharWidth += 1;
    const GlyphImage& x = font.glyph('x');
    font.aveCharWidth = x.advance > 0 ? x.advance : std::max(1, ppem / 2);
}

void RenderGlyph(RealizedFont& font, uint8_t ch, GlyphImage& g) {
    uint32_t code = CodePointOfAnsi(ch);
    FT_Face ft = font.face->ft;
    // control characters take no room and show nothing, as in a DC
    if (code < 0x20 || (code >= 0x80 && code < 0xA0) ||
        Fonts()->loadChar(ft, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
        return;
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        Fonts()->renderGlyph(ft->glyph, FT_RENDER_MODE_MONO) != 0) {
        return;
    }
    const FT_Bitmap& bm = ft->glyph->bitmap;
    g.advance = (int)((ft->glyph->advance.x + 32) >> 6);
    g.left = ft->glyph->bitmap_left;
    g.top = ft->glyph->bitmap_top;
    g.width = (int)bm.width;
    g.height = (int)bm.rows;
    int extra = font.syntheticBold ? 1 : 0;
    g.bits.assign((size_t)(g.width + extra) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + (long)y * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[x >> 3] >> (7 - (x & 7))) & 1
                                                          : src[x] >= 128;
            if (!on) continue;
            uint8_t* row = &g.bits[(size_t)y * (g.width + extra)];
            row[x] = 1;
            if (extra) row[x + 1] = 1;  // bold the way Windows makes it: twice, a pixel apart
        }
    }
    g.width += extra;
    if (extra && g.advance > 0) g.advance += 1;
}

}  // namespace

const GlyphImage& RealizedFont::glyph(uint8_t ch) {
    GlyphImage& g = glyphs[ch];
    if (g.loaded) return g;
    g.loaded = true;
    if (face && face->ft) RenderGlyph(*this, ch, g);
    if (g.advance == 0 && ch >= 0x20 && !(face && face->ft)) g.advance = aveCharWidth;
    return g;
}

RealizedFont& RealizeFont(const FontRequest& request) {
    using Key = std::tuple<std::string, int, int, bool, bool, bool>;
    static std::map<Key, std::unique_ptr<RealizedFont>> cache;
    Key key{FamilyFor(request.face), request.height,    request.weight >= 600 ? 700 : 400,
            request.italic,          request.underline, request.strikeOut};
    auto it = cache.find(key);
    if (it != cache.end()) return *it->second;
    auto font = std::make_unique<RealizedFont>();
    font->weight = request.weight >= 600 ? FW_BOLD : FW_NORMAL;
    font->underline = request.underline;
    font->strikeOut = request.strikeOut;
    LoadFace(request, *font);
    RealizedFont& ref = *font;
    cache.emplace(key, std::move(font));
    return ref;
}

}  // namespace platform
