/*
 * Turns a line of text into a cropped mask of ink coverage. The constructor asks fontconfig for a
 * font file and opens it with FreeType; library and face then live as long as the object. Render
 * walks a pen along the baseline, copies each glyph's bitmap with its place, finds the box around
 * all ink and merges the glyphs into it. It is const but sets the size and glyph slot of the
 * shared face, so two calls must not overlap in time.
 */
#include "tools/gen/text_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/text/cp1252.h"

namespace gen {

struct TextRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Fontconfig picks the nearest font it has, so the throw comes only when the match yields no file.
// Both substitutions have to run before FcFontMatch. The path belongs to `match`, hence the copy
// into `file` before that is destroyed.
static std::string FindFontFile(const std::string& pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    if (file.empty()) throw std::runtime_error("no font for " + pattern);
    return file;
}

TextRasterizer::TextRasterizer(const std::string& pattern) : impl_(new Impl) {
    std::string file = FindFontFile(pattern);
    if (FT_Init_FreeType(&impl_->library) != 0 ||
        FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face) != 0) {
        // The destructor does not run when a constructor throws, so what was opened is released
        // here.
        if (impl_->library) FT_Done_FreeType(impl_->library);
        delete impl_;
        throw std::runtime_error("cannot open font " + file);
    }
}

TextRasterizer::~TextRasterizer() {
    // The face goes first: FT_Done_FreeType also frees the library's faces.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
    delete impl_;
}

namespace {
struct PlacedGlyph {
    int left, top;  // top-left of the glyph bitmap, y growing downwards from the baseline
    int width, height;
    std::vector<unsigned char> coverage;
};
}  // namespace

CoverageMask TextRasterizer::Render(const std::string& text, int pixelSize) const {
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    std::vector<PlacedGlyph> glyphs;
    long pen = 0;  // 26.6
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(face, platform::CodePointOfAnsi(c));
        // Index 0 is the missing glyph, and also marks the start of the text; neither is kerned.
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            throw std::runtime_error("cannot render a glyph");
        const FT_Bitmap& bm = face->glyph->bitmap;
        // The pen counts 64ths of a pixel: 650 lands on pixel 10. FreeType measures bitmap_top
        // upwards, so 12 becomes row -12.
        PlacedGlyph g{static_cast<int>(pen >> 6) + face->glyph->bitmap_left,
                      -face->glyph->bitmap_top,
                      static_cast<int>(bm.width),
                      static_cast<int>(bm.rows),
                      {}};
        // Copied because the next FT_Load_Glyph reuses the slot. Rows lie `pitch` bytes apart,
        // which can exceed the width.
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col)
                g.coverage.push_back(bm.buffer[row * bm.pitch + col]);
        glyphs.push_back(std::move(g));
        pen += face->glyph->advance.x;
        previous = index;
    }

    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const PlacedGlyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[static_cast<size_t>(y) * g.width + x]) {
                    minX = std::min(minX, g.left + x);
                    maxX = std::max(maxX, g.left + x);
                    minY = std::min(minY, g.top + y);
                    maxY = std::max(maxY, g.top + y);
                }
    }
    CoverageMask mask;
    // Without ink, as for blank text, the limits keep their start values and the mask stays 0 by
    // 0.
    if (minX > maxX) return mask;
    mask.width = maxX - minX + 1;
    mask.height = maxY - minY + 1;
    mask.alpha.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);
    for (const PlacedGlyph& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                float a = g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f;
                // More than a shortcut: an empty pixel can lie outside the ink box, where the
                // index below would miss the mask.
                if (a == 0.0f) continue;
                float& dst = mask.alpha[static_cast<size_t>(g.top + y - minY) * mask.width +
                                        (g.left + x - minX)];
                // Where neighbours overlap, coverage adds up to full ink at most: 0.7 and 0.6 give
                // 1.
                dst = std::min(1.0f, dst + a);
            }
    return mask;
}

}  // namespace gen
