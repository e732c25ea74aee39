#include "dib/packed_dib.h"

#include <cstring>

#include "dib/dib_warning.h"

BITMAPINFOHEADER ReadDIBHeader(const void* dib) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    return header;
}

WORD DIBColorCount(const void* dib) {
    const BITMAPINFOHEADER header = ReadDIBHeader(dib);
    if (header.biClrUsed != 0) return LOWORD(header.biClrUsed);
    // Deeper bitmaps carry no table either; the module has only 1, 4, 8 and 24 bits.
    if (header.biBitCount > 8) return 0;
    return static_cast<WORD>(1u << header.biBitCount);
}

const BYTE* DIBPixelArray(const void* dib) {
    return static_cast<const BYTE*>(dib) + DIBHeaderSize + 4 * DIBColorCount(dib);
}

WORD DIBPixelWidth(HGLOBAL dib) {
    if (dib == 0) {
        ShowDIBWarning("Fehler 1");
        return 0;
    }
    const WORD width = LOWORD(ReadDIBHeader(GlobalLock(dib)).biWidth);
    GlobalUnlock(dib);
    return width;
}

WORD DIBPixelHeight(HGLOBAL dib) {
    if (dib == 0) {
        ShowDIBWarning("Fehler 2 ");
        return 0;
    }
    const WORD height = LOWORD(ReadDIBHeader(GlobalLock(dib)).biHeight);
    GlobalUnlock(dib);
    return height;
}
