/*
 * Reads packed bitmaps in place: the pixels are found by stepping over the header and as many
 * colours as the header implies. Routines that take a handle lock it just while they read; those
 * that take a pointer rely on the caller to hold the lock.
 */
#include "dib/packed_dib.h"

#include <cstring>

void ShowDIBWarning(LPCSTR text) {
    MessageBox(0, text, "Warnung", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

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
    // With biClrUsed 0, an 8-bit bitmap has 1 << 8 = 256 entries and a 1-bit one has 2.
    return static_cast<WORD>(1u << header.biBitCount);
}

const BYTE* DIBPixelArray(const void* dib) {
    // A colour entry takes 4 bytes, so 16 colours put the pixels at 40 + 4 * 16 = 104.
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

BOOL DrawDIB(HDC dc, HGLOBAL dib, HPALETTE palette, int16_t x, int16_t y) {
    (void)palette;  // already selected and realised by the show
    if (dib == 0) {
        ShowDIBWarning("DrawDIB: Keine DIB vorhanden!");
        return 0;
    }
    const void* p = GlobalLock(dib);
    const BITMAPINFOHEADER header = ReadDIBHeader(p);
    const WORD width = LOWORD(header.biWidth);
    const WORD height = LOWORD(header.biHeight);
    // One call for all rows, straight from the resource memory.
    SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, DIBPixelArray(p),
                      static_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS);
    // Not earlier: SetDIBitsToDevice reads both pixels and colour table through p.
    GlobalUnlock(dib);
    return 1;
}
