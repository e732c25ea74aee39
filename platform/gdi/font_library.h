// FreeType and fontconfig, opened when the first font is realised rather than
// when the program starts: the show draws no text, and a saver that never
// opens a dialog never maps them (half a megabyte with what they pull in).
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace platform {

struct FontLibrary {
    decltype(&FT_Init_FreeType) initFreeType;
    decltype(&FT_New_Face) newFace;
    decltype(&FT_Done_Face) doneFace;
    decltype(&FT_Get_Sfnt_Table) getSfntTable;
    decltype(&FT_Set_Pixel_Sizes) setPixelSizes;
    decltype(&FT_Load_Char) loadChar;
    decltype(&FT_Render_Glyph) renderGlyph;

    decltype(&FcInit) init;
    decltype(&FcPatternCreate) patternCreate;
    decltype(&FcPatternDestroy) patternDestroy;
    decltype(&FcPatternAddString) patternAddString;
    decltype(&FcPatternAddInteger) patternAddInteger;
    decltype(&FcPatternAddBool) patternAddBool;
    decltype(&FcPatternGetString) patternGetString;
    decltype(&FcPatternGetInteger) patternGetInteger;
    decltype(&FcConfigSubstitute) configSubstitute;
    decltype(&FcDefaultSubstitute) defaultSubstitute;
    decltype(&FcFontMatch) fontMatch;
};

// Opens both libraries on the first call; null when either or any of their
// entries is missing (text then takes room but draws nothing).
const FontLibrary* Fonts();

}  // namespace platform
