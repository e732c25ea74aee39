// A window's pixels kept as square tiles, with no memory at all where a
// tile is black. A screen-sized window that shows a few hundred stars and a
// logo then costs the same memory, and the same page faults, at 7680x4320
// as at 1280x1024: a star wanders into a tile that is there already or takes
// one from those given back, which are black and need no clearing.
//
// Each tile keeps a bit for each of its pixels that is not 0, and their
// count, so a tile that is black again is known without reading a pixel:
// a fill sets or clears the bits of what it wrote, any other drawing call
// reads back only the run it has just written. A tile black at a present
// is given back (sweep), and used again once the display server can no
// longer be reading it (recycle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/backend.h"

namespace platform {

constexpr int kTileShift = 6;
constexpr int kTileSide = 1 << kTileShift;
constexpr int kTileMask = kTileSide - 1;
constexpr int kTilePixels = kTileSide * kTileSide;

class PixelTiles {
public:
    static constexpr uint32_t kNoTile = UINT32_MAX;

    // The number of tiles a window of this size may need at once.
    static size_t TilesFor(int width, int height);
    // `pool`: room for TilesFor(width, height) tiles, all 0 (memory shared
    // with a display server); null, and the tiles take memory of their own,
    // made only as it is touched.
    PixelTiles(int width, int height, uint32_t* pool = nullptr);
    ~PixelTiles();
    PixelTiles(const PixelTiles&) = delete;
    PixelTiles& operator=(const PixelTiles&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    size_t cell(int column, int row) const { return (size_t)row * columns_ + column; }
    // The tile's pixels, row after row of kTileSide; null while it is black.
    uint32_t* tile(size_t cell) const {
        const uint32_t slot = cells_[cell].slot;
        return slot == kNoTile ? nullptr : pool_ + (size_t)slot * kTilePixels;
    }
    uint32_t* makeTile(size_t cell);
    // Where the tile lies in the pool, in tiles; kNoTile while it is black.
    uint32_t slot(size_t cell) const { return cells_[cell].slot; }
    // How many of the tile's pixels are not 0.
    int lit(size_t cell) const { return cells_[cell].lit; }
    // Tells that `count` pixels of a row of the tile, from `column` on, were
    // written; bit i of `bits` set where pixel column + i is not 0 now.
    void wrote(size_t cell, int row, int column, int count, uint64_t bits) {
        uint64_t& mask = *rowBits(cell, row);
        const uint64_t ones = count >= 64 ? ~0ull : (1ull << count) - 1;
        const uint64_t now = (mask & ~(ones << column)) | ((bits & ones) << column);
        if (now == mask) return;
        int32_t& lit = cells_[cell].lit;
        lit += BitCount(now) - BitCount(mask);
        mask = now;
        if (lit == 0) emptied_.push_back((uint32_t)cell);
    }
    // The bits of one row of a tile that is there.
    uint64_t* rowBits(size_t cell, int row) {
        return &litBits_[(size_t)cells_[cell].slot * kTileSide + row];
    }

    // Gives back every tile that is black now. `stamp` tells the display
    // server's reading: a tile given back waits until recycle(done) is told a
    // `done` at least as late, and is then handed out again.
    void sweep(uint64_t stamp = 0);
    void recycle(uint64_t done = UINT64_MAX);
    size_t tilesInUse() const { return inUse_; }
    // Whether tiles are black and await a sweep, or were swept and await recycling.
    bool givingBack() const { return !emptied_.empty() || !cooling_.empty(); }

private:
    // Without asking for an instruction that not every x86-64 has.
    static int BitCount(uint64_t v) {
        v = v - ((v >> 1) & 0x5555555555555555ull);
        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return (int)((v * 0x0101010101010101ull) >> 56);
    }
    // A cell's slot and count side by side: a star's fill reads one and
    // changes the other, on the same cache line.
    struct Cell {
        uint32_t slot = kNoTile;
        int32_t lit = 0;  // pixels not 0
    };
    struct Cooling {
        uint32_t slot;
        uint64_t stamp;
    };

    int width_, height_, columns_;
    size_t capacity_;
    uint32_t* pool_;
    bool ownsPool_;
    std::vector<Cell> cells_;
    std::vector<uint64_t> litBits_;  // by slot and row
    std::vector<uint32_t> emptied_;  // cells that may be black
    std::vector<uint32_t> free_;     // black slots to hand out, the last first
    std::vector<Cooling> cooling_;
    uint32_t neverUsed_ = 0;  // slots from here on were never handed out
    size_t inUse_ = 0;
};

// Where a run of a drawing call lies in a tile, for a call that keeps the
// tile's bits itself (a fill knows what it writes, or writes later; a blit
// knows from its source); no tile where the buffer is flat.
struct TileRun {
    PixelTiles* tiles = nullptr;
    size_t cell = 0;
    int row = 0;
    int column = 0;
    void filled(int count, uint32_t pixel) const {
        if (tiles) wrote(count, pixel != 0 ? ~0ull : 0);
    }
    void wrote(int count, uint64_t bits) const { tiles->wrote(cell, row, column, count, bits); }
};

// Bit i set where pixels[i] is not 0, for a run of at most 64; four
// pixels at a time, for the show's logo is read back so every frame.
inline uint64_t LitBits(const uint32_t* pixels, int count) {
    uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const int black = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, zero)));
        bits |= (uint64_t)(~black & 0xF) << i;
    }
#endif
    for (; i < count; ++i) bits |= (uint64_t)(pixels[i] != 0) << i;
    return bits;
}

// The buffer that shows the tiles.
PixelBuffer TiledBuffer(PixelTiles& tiles);

// The same on any buffer, flat or tiled; positions inside it.
bool HasPixels(const PixelBuffer& buffer);
// What tells one buffer from another while they live.
const void* BufferIdentity(const PixelBuffer& buffer);
uint32_t PixelAt(const PixelBuffer& buffer, int x, int y);
void SetPixelAt(const PixelBuffer& buffer, int x, int y, uint32_t pixel);
// Copies `count` pixels of row y from x on out of the buffer, or into it.
void ReadRow(const PixelBuffer& buffer, int x, int y, int count, uint32_t* to);
void WriteRow(const PixelBuffer& buffer, int x, int y, int count, const uint32_t* from);

}  // namespace platform
