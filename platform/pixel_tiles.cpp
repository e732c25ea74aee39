/*
 * Hands out slots of one tile pool to the cells of a window and takes them back, and lets callers
 * read or write pixels of flat and tiled buffers alike. A slot reaches a cell through makeTile,
 * moves to cooling in sweep once its count of lit pixels is 0, and becomes free again in recycle.
 * Whoever writes pixels must also report them through wrote, because sweep goes by that count and
 * does not look at the pixels.
 */
#include "platform/pixel_tiles.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace platform {

namespace {

// Rounds up, so a partly covered tile at the edge counts whole: 64 pixels take 1 tile, 65 take 2.
// A negative size counts as 0.
int TilesAcross(int pixels) { return (std::max(pixels, 0) + kTileSide - 1) >> kTileShift; }

// The tile and the place in it of a buffer position inside the buffer.
uint32_t* TiledPixel(const PixelTiles& tiles, int x, int y, size_t& cell) {
    // For x 70 and y 130 the tile is column 1, row 2, and the pixel lies 2 * 64 + 6 = 134 into it.
    cell = tiles.cell(x >> kTileShift, y >> kTileShift);
    uint32_t* tile = tiles.tile(cell);
    return tile ? tile + ((y & kTileMask) << kTileShift) + (x & kTileMask) : nullptr;
}

}  // namespace

size_t PixelTiles::TilesFor(int width, int height) {
    return (size_t)TilesAcross(width) * TilesAcross(height);
}

PixelTiles::PixelTiles(int width, int height, uint32_t* pool)
    : width_(width),
      height_(height),
      columns_(TilesAcross(width)),
      capacity_(TilesFor(width, height)),
      pool_(pool),
      ownsPool_(pool == nullptr),
      cells_(capacity_) {
    if (ownsPool_ && capacity_ > 0) {
        // Untouched pages of an anonymous mapping take no memory and read 0.
        void* memory =
            mmap(nullptr, capacity_ * kTilePixels * sizeof(uint32_t), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        pool_ = static_cast<uint32_t*>(memory);
    }
}

PixelTiles::~PixelTiles() {
    // A pool passed in stays with the caller; this unmaps just the mapping the constructor made.
    if (ownsPool_ && capacity_ > 0) munmap(pool_, capacity_ * kTilePixels * sizeof(uint32_t));
}

// The cell must have no tile yet, or its old slot would be lost to the lists.
uint32_t* PixelTiles::makeTile(size_t cell) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else if (neverUsed_ < capacity_) {
        slot = neverUsed_++;
        // New rows of bits start at 0. A reused slot needs no such step, as sweep lets go of a
        // slot at count 0, when its bits are 0 too.
        litBits_.resize((size_t)neverUsed_ * kTileSide, 0);
    } else {
        // Every slot is cooling: the server has not been heard from since
        // they were given back. One of them, the oldest, is taken all the same.
        recycle(cooling_.front().stamp);
        // There is a slot here: the calling cell has none, so fewer than capacity_ are in use, and
        // the rest must have been cooling.
        slot = free_.back();
        free_.pop_back();
    }
    cells_[cell].slot = slot;
    ++inUse_;
    // Black until something is drawn: a tile made for nothing is given back.
    emptied_.push_back((uint32_t)cell);
    return pool_ + (size_t)slot * kTilePixels;
}

void PixelTiles::sweep(uint64_t stamp) {
    for (uint32_t cell : emptied_) {
        Cell& c = cells_[cell];
        // A cell may have been drawn on again since it was listed, or be listed twice; the second
        // time its slot is already gone.
        if (c.lit != 0 || c.slot == kNoTile) continue;
        cooling_.push_back(Cooling{c.slot, stamp});
        c.slot = kNoTile;
        --inUse_;
    }
    emptied_.clear();
}

void PixelTiles::recycle(uint64_t done) {
    // Packs the waiting slots in place, in their order. With stamps 3, 5, 4 and `done` 4, the
    // slots of 3 and 4 become free and 5 moves to the front.
    size_t kept = 0;
    for (const Cooling& c : cooling_) {
        if (c.stamp <= done)
            free_.push_back(c.slot);
        else
            cooling_[kept++] = c;
    }
    cooling_.resize(kept);
}

PixelBuffer TiledBuffer(PixelTiles& tiles) {
    PixelBuffer b;
    b.width = tiles.width();
    b.height = tiles.height();
    b.pitch = kTileSide;  // from one row of a tile to the next
    b.tiles = &tiles;
    return b;
}

bool HasPixels(const PixelBuffer& buffer) { return buffer.pixels || buffer.tiles; }

const void* BufferIdentity(const PixelBuffer& buffer) {
    return buffer.tiles ? static_cast<const void*>(buffer.tiles) : buffer.pixels;
}

uint32_t PixelAt(const PixelBuffer& buffer, int x, int y) {
    if (!buffer.tiles) return buffer.pixels[(size_t)y * buffer.pitch + x];
    size_t cell;
    const uint32_t* p = TiledPixel(*buffer.tiles, x, y, cell);
    return p ? *p : 0;
}

void SetPixelAt(const PixelBuffer& buffer, int x, int y, uint32_t pixel) {
    if (!buffer.tiles) {
        buffer.pixels[(size_t)y * buffer.pitch + x] = pixel;
        return;
    }
    PixelTiles& tiles = *buffer.tiles;
    size_t cell;
    uint32_t* p = TiledPixel(tiles, x, y, cell);
    if (!p) {
        // Black on a missing tile is what it reads as already, so no slot is spent.
        if (pixel == 0) return;
        p = tiles.makeTile(cell) + ((y & kTileMask) << kTileShift) + (x & kTileMask);
    }
    tiles.wrote(cell, y & kTileMask, x & kTileMask, 1, pixel != 0);
    *p = pixel;
}

void ReadRow(const PixelBuffer& buffer, int x, int y, int count, uint32_t* to) {
    if (!buffer.tiles) {
        std::copy_n(buffer.pixels + (size_t)y * buffer.pitch + x, count, to);
        return;
    }
    while (count > 0) {
        // A run stops at the tile's right edge: 100 pixels from x 60 go as 4, 64 and 32.
        const int run = std::min(count, kTileSide - (x & kTileMask));
        size_t cell;
        const uint32_t* from = TiledPixel(*buffer.tiles, x, y, cell);
        if (from)
            std::copy_n(from, run, to);
        else
            std::fill_n(to, run, 0u);
        x += run;
        to += run;
        count -= run;
    }
}

void WriteRow(const PixelBuffer& buffer, int x, int y, int count, const uint32_t* from) {
    if (!buffer.tiles) {
        std::copy_n(from, count, buffer.pixels + (size_t)y * buffer.pitch + x);
        return;
    }
    PixelTiles& tiles = *buffer.tiles;
    while (count > 0) {
        const int run = std::min(count, kTileSide - (x & kTileMask));
        size_t cell;
        uint32_t* to = TiledPixel(tiles, x, y, cell);
        const uint64_t bits = LitBits(from, run);
        if (!to && bits != 0)
            to = tiles.makeTile(cell) + ((y & kTileMask) << kTileShift) + (x & kTileMask);
        // A black run must still be written where a tile exists, to wipe what was there.
        if (to) {
            tiles.wrote(cell, y & kTileMask, x & kTileMask, run, bits);
            std::copy_n(from, run, to);
        }
        x += run;
        from += run;
        count -= run;
    }
}

}  // namespace platform
