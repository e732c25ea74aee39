#include "platform/gdi/font_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

template <typename Entry>
bool Take(void* library, const char* name, Entry& entry) {
    entry = library ? reinterpret_cast<Entry>(dlsym(library, name)) : nullptr;
    return entry != nullptr;
}

bool Open(FontLibrary& f) {
    // The libraries stay loaded for the rest of the process, as linked ones would.
    void* ft = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    void* fc = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    return Take(ft, "FT_Init_FreeType", f.initFreeType) && Take(ft, "FT_New_Face", f.newFace) &&
           Take(ft, "FT_Done_Face", f.doneFace) && Take(ft, "FT_Get_Sfnt_Table", f.getSfntTable) &&
           Take(ft, "FT_Set_Pixel_Sizes", f.setPixelSizes) &&
           Take(ft, "FT_Load_Char", f.loadChar) && Take(ft, "FT_Render_Glyph", f.renderGlyph) &&
           Take(fc, "FcInit", f.init) && Take(fc, "FcPatternCreate", f.patternCreate) &&
           Take(fc, "FcPatternDestroy", f.patternDestroy) &&
           Take(fc, "FcPatternAddString", f.patternAddString) &&
           Take(fc, "FcPatternAddInteger", f.patternAddInteger) &&
           Take(fc, "FcPatternAddBool", f.patternAddBool) &&
           Take(fc, "FcPatternGetString", f.patternGetString) &&
           Take(fc, "FcPatternGetInteger", f.patternGetInteger) &&
           Take(fc, "FcConfigSubstitute", f.configSubstitute) &&
           Take(fc, "FcDefaultSubstitute", f.defaultSubstitute) &&
           Take(fc, "FcFontMatch", f.fontMatch);
}

}  // namespace

const FontLibrary* Fonts() {
    static FontLibrary library{};
    static const bool opened = Open(library);
    return opened ? &library : nullptr;
}

}  // namespace platform
