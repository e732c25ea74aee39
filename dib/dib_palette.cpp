#include "dib/packed_dib.h"

namespace {

const char* const NoMemoryText = "CreateDIBPalette: Zu wenig Speicher vorhanden!";

// Room for the 4-byte header and count + 1 entries; null when it cannot be had.
// The size is checked against the 16-bit allocator so that a huge colour
// count can never yield a block smaller than the entries written into it.
LOGPALETTE* AllocatePaletteBlock(WORD count) {
    const DWORD bytes = 4ul * (static_cast<DWORD>(count) + 2);
    if (bytes > 0xFFFF) return nullptr;
    return static_cast<LOGPALETTE*>(
        LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(bytes)));
}

// The entries lie right behind the 4-byte header, as many as the block holds.
PALETTEENTRY* PaletteEntries(LOGPALETTE* block) {
    return reinterpret_cast<PALETTEENTRY*>(reinterpret_cast<BYTE*>(block) + 4);
}

HPALETTE MakePalette(LOGPALETTE* block) {
    const HPALETTE palette = CreatePalette(block);
    LocalFree(block);
    return palette;
}

void FillFromColourTable(LOGPALETTE* block, const BYTE* dib, WORD count) {
    for (WORD i = 0; i < count; ++i) {
        const BYTE* quad = dib + DIBHeaderSize + 4 * i;  // blue, green, red, reserved
        PALETTEENTRY& entry = PaletteEntries(block)[i];
        entry.peRed = quad[2];
        entry.peGreen = quad[1];
        entry.peBlue = quad[0];
        entry.peFlags = 0;
    }
}

// Red steps fastest, then green, then blue; the byte counters wrap.
void FillGenerated(LOGPALETTE* block) {
    BYTE red = 0, green = 0, blue = 0;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& entry = PaletteEntries(block)[i];
        entry.peRed = red;
        entry.peGreen = green;
        entry.peBlue = blue;
        entry.peFlags = 0;
        red = static_cast<BYTE>(red + 32);
        if (red == 0) {
            green = static_cast<BYTE>(green + 32);
            if (green == 0) blue = static_cast<BYTE>(blue + 64);
        }
    }
}

}  // namespace

HPALETTE CreateDIBPalette(HGLOBAL dib) {
    if (dib == 0) {
        ShowDIBWarning("Fehler 3");
        return 0;
    }
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(dib));
    const BITMAPINFOHEADER header = ReadDIBHeader(p);
    if (header.biSize != DIBHeaderSize) {
        ShowDIBWarning("Fehler 4");
        GlobalUnlock(dib);
        return 0;
    }

    const WORD count = DIBColorCount(p);
    if (count == 0 && header.biBitCount != 24) {
        GlobalUnlock(dib);
        return 0;
    }
    const WORD entries = count != 0 ? count : 256;
    LOGPALETTE* block = AllocatePaletteBlock(entries);
    if (block == nullptr) {
        ShowDIBWarning(NoMemoryText);
        GlobalUnlock(dib);
        return 0;
    }
    block->palVersion = 0x300;
    block->palNumEntries = entries;
    if (count != 0)
        FillFromColourTable(block, p, count);
    else
        FillGenerated(block);
    const HPALETTE palette = MakePalette(block);
    GlobalUnlock(dib);
    return palette;
}
