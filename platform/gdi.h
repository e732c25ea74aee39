// GDI: device contexts, pattern blits, device-independent bitmaps, logical
// palettes, brushes and text. The screen is a true-colour device: a palette
// keeps its entries and can be selected and realised, and every pixel shows
// the RGB colour it was given.
#pragma once

#include "platform/types.h"

// raster operations
#define BLACKNESS 0x00000042L
#define DSTINVERT 0x00550009L
#define PATCOPY 0x00F00021L
#define PATINVERT 0x005A0049L
#define WHITENESS 0x00FF0062L

// stock objects
#define WHITE_BRUSH 0
// These are numbers for GetStockObject, not handles; a DC stores the handle it returns.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEFAULT_PALETTE 15

#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indexes into the DC's selected palette, two bytes each,
// instead of four-byte RGBQUADs.
#define DIB_PAL_COLORS 1
#define BI_RGB 0L

#define TRANSPARENT 1
#define OPAQUE 2

// Laid directly over the bytes of a packed DIB, so field order and widths must not change. The
// colour table is found biSize bytes from the start, which lets a longer header through.
struct BITMAPINFOHEADER {
    DWORD biSize;
    // SetDIBitsToDevice takes 1 to 32767. Rows are padded to four bytes: 5 pixels of 24 bits make
    // 120 bits, stored in 16 bytes.
    LONG biWidth;
    // Negative for a top-down bitmap: -100 means 100 rows, the top one stored first. Zero is
    // refused.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // 0 means a full table of 1 << biBitCount entries, 16 for a 4-bit bitmap; larger counts are
    // cut to that.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "packed DIB header is 40 bytes");

// Blue comes first here but red in PALETTEENTRY, so one cannot be copied over the other as bytes.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// Gives 0 for a window that does not exist or when the DC table is full. Each DC holds its slot
// until ReleaseDC.
HDC GetDC(HWND window);
int16_t ReleaseDC(HWND window, HDC dc);
HGDIOBJ GetStockObject(int16_t object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);

BOOL PatBlt(HDC dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop);
int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the number of scan lines taken from bits, even when clipping leaves nothing to draw, and
// 0 for a dead DC or an unsupported bitmap.
int16_t SetDIBitsToDevice(HDC dc, int16_t xDest, int16_t yDest, WORD width, WORD height,
                          int16_t xSrc, int16_t ySrc, WORD startScan, WORD scanLines,
                          const void* bits, const BITMAPINFO* info, WORD colourUse);
COLORREF SetPixel(HDC dc, int16_t x, int16_t y, COLORREF colour);
COLORREF GetPixel(HDC dc, int16_t x, int16_t y);

HPALETTE CreatePalette(const LOGPALETTE* palette);
// Palettes are selected here because SelectObject returns 0 for them.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
int16_t SetBkMode(HDC dc, int16_t mode);

// text
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
BOOL TextOut(HDC dc, int16_t x, int16_t y, LPCSTR text, int16_t length);
int16_t DrawText(HDC dc, LPCSTR text, int16_t length, LPRECT rect, UINT format);
DWORD GetTextExtent(HDC dc, LPCSTR text, int16_t length);

// fonts
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_PITCH 0
#define FF_SWISS 0x20
struct TEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
};
// A negative height is the character height in pixels, a positive one the cell height.
HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation,
                 int16_t weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 LPCSTR face);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// lines and frames
HPEN CreatePen(int16_t style, int16_t width, COLORREF colour);
#define PS_SOLID 0
#define PS_DOT 2
// Returns the old position packed, x in the low word and y in the high: (3, 4) gives 0x00040003.
DWORD MoveTo(HDC dc, int16_t x, int16_t y);
BOOL LineTo(HDC dc, int16_t x, int16_t y);
BOOL Rectangle(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void DrawFocusRect(HDC dc, const RECT* rect);
BOOL InvertRect(HDC dc, const RECT* rect);
