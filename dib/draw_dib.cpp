#include "dib/dib_warning.h"
#include "dib/packed_dib.h"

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
    GlobalUnlock(dib);
    return 1;
}
