// SetDIBitsToDevice: packed device-independent bitmaps straight onto the
// true-colour screen, opaque, every pixel in the colour its table gives.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kernel/module_internal.h"
#include "platform/trace.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

using namespace platform;

namespace {

struct SourceLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    size_t stride = 0;
};

bool ReadLayout(const BITMAPINFOHEADER& h, SourceLayout* s) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) {
        return false;
    }
    if (h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight < -32767 ||
        h.biHeight > 32767) {
        return false;
    }
    s->width = h.biWidth;
    s->topDown = h.biHeight < 0;
    s->height = s->topDown ? -h.biHeight : h.biHeight;
    s->bitCount = h.biBitCount;
    s->stride = (((size_t)s->width * s->bitCount + 31) / 32) * 4;
    return true;
}

// The colour of each pixel value; values past the table are black.
void BuildLookup(HDC dc, const BITMAPINFO* info, WORD colourUse, uint32_t lut[256]) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    std::fill(lut, lut + 256, 0u);
    if (h.biBitCount > 8) return;
    DWORD tableSize = h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount);
    size_t n = std::min<size_t>(tableSize, (size_t)1 << h.biBitCount);
    const BYTE* table = (const BYTE*)info + h.biSize;
    if (colourUse == DIB_PAL_COLORS) {
        DeviceContext* state = LookupDC(dc);
        GdiObject* palette = state ? LookupObject(state->palette, GdiKind::Palette) : nullptr;
        for (size_t i = 0; i < n; ++i) {
            WORD index;
            std::memcpy(&index, table + 2 * i, 2);
            if (!palette || index >= palette->entries.size()) continue;
            const PALETTEENTRY& e = palette->entries[index];
            lut[i] = ((uint32_t)e.peRed << 16) | ((uint32_t)e.peGreen << 8) | e.peBlue;
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const BYTE* q = table + 4 * i;  // blue, green, red, reserved
        lut[i] = ((uint32_t)q[2] << 16) | ((uint32_t)q[1] << 8) | q[0];
    }
}

// Writes `count` pixels of a source row; with kLitBits (a run of at most 64
// in a tile), also tells which of them are not black (bit k for pixel k),
// from the values as they are written: reading the run back would wait for it.
template <bool kLitBits>
uint64_t ConvertRun(const BYTE* src, int bitCount, int sx, int count, const uint32_t* lut,
                    uint32_t* dst) {
    uint64_t bits = 0;
    auto put = [&](int k, uint32_t pixel) {
        dst[k] = pixel;
        if constexpr (kLitBits) bits |= (uint64_t)(pixel != 0) << k;
    };
    switch (bitCount) {
    case 8: {
        // Every logo frame and banner goes through here once a tick: four at a time.
        const BYTE* p = src + sx;
        int k = 0;
#if defined(__SSE2__)
        if constexpr (kLitBits) {
            const __m128i zero = _mm_setzero_si128();
            for (; k + 4 <= count; k += 4) {
                const __m128i four = _mm_set_epi32((int)lut[p[k + 3]], (int)lut[p[k + 2]],
                                                   (int)lut[p[k + 1]], (int)lut[p[k]]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), four);
                const int black = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, zero)));
                bits |= (uint64_t)(~black & 0xF) << k;
            }
        }
#endif
        for (; k + 4 <= count; k += 4) {
            put(k, lut[p[k]]);
            put(k + 1, lut[p[k + 1]]);
            put(k + 2, lut[p[k + 2]]);
            put(k + 3, lut[p[k + 3]]);
        }
        for (; k < count; ++k) put(k, lut[p[k]]);
        break;
    }
    case 4: {
        // The banners: a byte holds two pixels, the left one in the high half.
        const BYTE* p = src + (sx >> 1);
        int k = 0;
        if ((sx & 1) && count > 0) put(k++, lut[*p++ & 0x0F]);
        for (; k + 2 <= count; k += 2, ++p) {
            put(k, lut[*p >> 4]);
            put(k + 1, lut[*p & 0x0F]);
        }
        if (k < count) put(k, lut[*p >> 4]);
        break;
    }
    case 1:
        for (int k = 0; k < count; ++k) {
            int x = sx + k;
            put(k, lut[(src[x >> 3] >> (7 - (x & 7))) & 1]);
        }
        break;
    default: {
        const BYTE* p = src + 3 * (size_t)sx;
        for (int k = 0; k < count; ++k, p += 3) {
            put(k, ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0]);
        }
        break;
    }
    }
    return bits;
}

// Frames land on rows nobody has touched since the last tick, each on a page
// of its own: asking early for the row a few lines ahead (and its source)
// lets those slow first touches overlap the work on this one. A prefetch
// past either buffer's end is harmless.
constexpr int kRowsAhead = 4;

void PrefetchAt(const void* p, ptrdiff_t bytes, bool forWriting) {
    const void* ahead = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + bytes);
    if (forWriting)
        __builtin_prefetch(ahead, 1);
    else
        __builtin_prefetch(ahead, 0);
}

}  // namespace

// xSrc, ySrc name the source rectangle's lower-left corner in a bottom-up
// bitmap (upper-left in a top-down one); `bits` holds only the scan lines
// startScan to startScan + scanLines - 1, counted from the first stored row.
int16_t SetDIBitsToDevice(HDC dc, int16_t xDest, int16_t yDest, WORD width, WORD height,
                          int16_t xSrc, int16_t ySrc, WORD startScan, WORD scanLines,
                          const void* bits, const BITMAPINFO* info, WORD colourUse) {
    DeviceContext* state = LookupDC(dc);
    if (!state) return 0;
    if (TraceSink* sink = CurrentTraceSink(); sink && !IsSystemClassWindow(state->window)) {
        sink->dib(bits ? ResourceNameAt(bits) : std::string(), xDest, yDest, width, height);
    }
    SourceLayout s;
    if (!bits || !info || !ReadLayout(info->bmiHeader, &s)) return 0;
    if (startScan >= s.height) return 0;
    int lines = std::min<int>(scanLines, s.height - startScan);
    if (lines <= 0) return 0;

    int cx = width, cy = height;
    int s0 = startScan, s1 = startScan + lines;  // scan lines present in `bits`
    int iFrom = std::max(0, -(int)xSrc), iTo = std::min(cx, s.width - xSrc);
    int jFrom, jTo;
    if (s.topDown) {
        jFrom = std::max(0, s0 - ySrc);
        jTo = std::min(cy, s1 - ySrc);
    } else {
        jFrom = std::max(0, ySrc + cy - s1);
        jTo = std::min(cy, ySrc + cy - s0);
    }
    if (iFrom >= iTo || jFrom >= jTo) return (int16_t)lines;

    DrawTarget t;
    if (!OpenTarget(dc, t)) return (int16_t)lines;
    uint32_t lut[256];
    BuildLookup(dc, info, colourUse, lut);
    const BYTE* base = (const BYTE*)bits;
    const bool topDown = s.topDown;
    const int bitCount = s.bitCount;
    const size_t stride = s.stride;
    const ptrdiff_t destAhead =
        (ptrdiff_t)kRowsAhead * t.buffer.pitch * (ptrdiff_t)sizeof(uint32_t);
    const ptrdiff_t sourceAhead = (topDown ? 1 : -1) * (ptrdiff_t)kRowsAhead * (ptrdiff_t)stride;
    ForEachVisibleSpan(
        t, xDest + iFrom, yDest + jFrom, xDest + iTo, yDest + jTo,
        [&](uint32_t* row, int count, int x, int y, TileRun lit) {
            int j = y - yDest;
            int scan = topDown ? ySrc + j : ySrc + cy - 1 - j;
            const BYTE* src = base + (size_t)(scan - s0) * stride;
            const int sx = xSrc + (x - xDest);
            PrefetchAt(row, destAhead, true);
            // The part of the source row this run reads: in a
            // tiled buffer a row is read in pieces, a tile at a time.
            const BYTE* first = src + ((size_t)sx * bitCount >> 3);
            const BYTE* last = src + ((size_t)(sx + count - 1) * bitCount >> 3);
            PrefetchAt(first, sourceAhead, false);
            PrefetchAt(last, sourceAhead, false);
            if (lit.tiles) {
                // A tile's bits: eight rows to a line.
                if ((lit.row & 7) == 0)
                    PrefetchAt(lit.tiles->rowBits(lit.cell, lit.row), 8 * sizeof(uint64_t), true);
                lit.wrote(count, ConvertRun<true>(src, bitCount, sx, count, lut, row));
            } else {
                ConvertRun<false>(src, bitCount, sx, count, lut, row);
            }
        });
    return (int16_t)lines;
}
