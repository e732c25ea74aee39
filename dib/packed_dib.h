// Packed device-independent bitmaps as the module's bitmap resources hold
// them: a 40-byte header, the colour table, the pixel rows bottom-up.
#pragma once

#include "platform/windows.h"

const WORD DIBHeaderSize = 40;

// The DIB routines' message box: no owner, caption "Warnung".
void ShowDIBWarning(LPCSTR text);

// The header of locked bitmap memory, read without alignment demands.
BITMAPINFOHEADER ReadDIBHeader(const void* dib);
// Entries of the colour table: biClrUsed when set, none at 24 bits, else 2^biBitCount.
WORD DIBColorCount(const void* dib);
// The pixel array behind the colour table; the header is taken to be 40 bytes.
const BYTE* DIBPixelArray(const void* dib);

// Low 16 bits of the width or height; 0 after a warning when the handle is null.
WORD DIBPixelWidth(HGLOBAL dib);
WORD DIBPixelHeight(HGLOBAL dib);

// The whole bitmap at its natural size, top-left corner at (x, y). The
// palette is the one already realised in the DC and is not read. 1 when the
// bitmap went to the device, 0 after a warning when the handle is null.
BOOL DrawDIB(HDC dc, HGLOBAL dib, HPALETTE palette, int16_t x, int16_t y);

// A logical palette from the colour table, or a fixed 256-colour one for a
// 24-bit bitmap without a table; 0 when none was made.
HPALETTE CreateDIBPalette(HGLOBAL dib);
