/*
 * Loads FreeType and fontconfig at run time and fills one table with their entry points, which
 * callers reach through Fonts() and have to check for null.
 */
#include "platform/gdi/font_library.h"

#include "platform/dynamic_entry.h"

namespace platform {

namespace {

bool Open(FontLibrary& f) {
    // The libraries stay loaded for the rest of the process, as linked ones would.
    void* ft = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    void* fc = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    // The chain stops at the first entry that fails and the later pointers stay null, so the table
    // is usable only as a whole. A new member of FontLibrary needs its own link here.
    return TakeEntry(ft, "FT_Init_FreeType", f.initFreeType) &&
           TakeEntry(ft, "FT_New_Face", f.newFace) && TakeEntry(ft, "FT_Done_Face", f.doneFace) &&
           TakeEntry(ft, "FT_Get_Sfnt_Table", f.getSfntTable) &&
           TakeEntry(ft, "FT_Set_Pixel_Sizes", f.setPixelSizes) &&
           TakeEntry(ft, "FT_Load_Char", f.loadChar) &&
           TakeEntry(ft, "FT_Render_Glyph", f.renderGlyph) && TakeEntry(fc, "FcInit", f.init) &&
           TakeEntry(fc, "FcPatternCreate", f.patternCreate) &&
           TakeEntry(fc, "FcPatternDestroy", f.patternDestroy) &&
           TakeEntry(fc, "FcPatternAddString", f.patternAddString) &&
           TakeEntry(fc, "FcPatternAddInteger", f.patternAddInteger) &&
           TakeEntry(fc, "FcPatternAddBool", f.patternAddBool) &&
           TakeEntry(fc, "FcPatternGetString", f.patternGetString) &&
           TakeEntry(fc, "FcPatternGetInteger", f.patternGetInteger) &&
           TakeEntry(fc, "FcConfigSubstitute", f.configSubstitute) &&
           TakeEntry(fc, "FcDefaultSubstitute", f.defaultSubstitute) &&
           TakeEntry(fc, "FcFontMatch", f.fontMatch);
}

}  // namespace

const FontLibrary* Fonts() {
    // Function statics are initialised once, in this order, even with several threads calling. A
    // failure is remembered as well: the libraries are not tried again.
    static FontLibrary library{};
    static const bool opened = Open(library);
    return opened ? &library : nullptr;
}

}  // namespace platform
