// Hand-made packed DIBs in global memory, for the DIB routines and the show.
#pragma once

#include <cstring>
#include <vector>

#include "platform/windows.h"

struct DibSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 8;
    uint32_t clrUsed = 0;
    std::vector<RGBQUAD> table;   // written as given, whatever clrUsed says
    std::vector<uint8_t> pixels;  // rows bottom-up, padded by the caller
    // Only the value of biSize changes: PackDib still writes the full 40-byte header, so 12 gives
    // a header that misstates its size, not a shorter one.
    uint32_t headerSize = 40;
};

inline std::vector<uint8_t> PackDib(const DibSpec& spec) {
    BITMAPINFOHEADER header = {};
    header.biSize = spec.headerSize;
    header.biWidth = spec.width;
    header.biHeight = spec.height;
    header.biPlanes = 1;
    header.biBitCount = spec.bitCount;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(spec.pixels.size());
    header.biClrUsed = spec.clrUsed;
    // Header, table and rows follow each other without gaps. Three colours and two rows of 4 bytes
    // make 40 + 12 + 8 = 60 bytes.
    std::vector<uint8_t> bytes(sizeof header + 4 * spec.table.size() + spec.pixels.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!spec.table.empty())
        std::memcpy(bytes.data() + sizeof header, spec.table.data(), 4 * spec.table.size());
    if (!spec.pixels.empty())
        std::memcpy(bytes.data() + sizeof header + 4 * spec.table.size(), spec.pixels.data(),
                    spec.pixels.size());
    return bytes;
}

// The handle comes back with a lock count of 0, which the lock tests count from, or is 0 if the
// allocation fails.
inline HGLOBAL DibInGlobalMemory(const DibSpec& spec) {
    const std::vector<uint8_t> bytes = PackDib(spec);
    const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (handle == 0) return 0;
    std::memcpy(GlobalLock(handle), bytes.data(), bytes.size());
    GlobalUnlock(handle);
    return handle;
}

// RGBQUAD stores blue first; callers pass red first.
inline RGBQUAD Quad(BYTE red, BYTE green, BYTE blue) { return RGBQUAD{blue, green, red, 0}; }

inline UINT LockCount(HGLOBAL handle) { return GlobalFlags(handle) & GMEM_LOCKCOUNT; }
