// A window's pixels kept as square tiles, with no memory at all where a
// tile is black. A screen-sized window that shows a few hundred stars and a
// logo then costs the same memory, and the same page faults, at 7680x4320
// as at 1280x1024: a star wanders into a tile that is there already or takes
// one from those given back, which are black and need no clearing.
//
// Each tile counts its pixels that are not 0, so a tile that is black again
// is known without looking at it. It is given back at the next sweep (when
// the window is presented), and used again once the display server can no
// longer be reading it (recycle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
        const uint32_t slot = slots_[cell];
        return slot == kNoTile ? nullptr : pool_ + (size_t)slot * kTilePixels;
    }
    uint32_t* makeTile(size_t cell);
    // Where the tile lies in the pool, in tiles; kNoTile while it is black.
    uint32_t slot(size_t cell) const { return slots_[cell]; }
    // How many of the tile's pixels are not 0.
    int lit(size_t cell) const { return lit_[cell]; }
    void changeLit(size_t cell, int delta) {
        if (delta == 0) return;
        lit_[cell] = (uint16_t)(lit_[cell] + delta);
        if (lit_[cell] == 0) emptied_.push_back((uint32_t)cell);
    }

    // Gives back every tile that is black now. `stamp` tells the display
    // server's reading: a tile given back waits until recycle(done) is told
    // a `done` at least as late, and is then handed out again.
    void sweep(uint64_t stamp = 0);
    void recycle(uint64_t done = UINT64_MAX);
    size_t tilesInUse() const { return inUse_; }
    // Whether tiles are black and await a sweep, or were swept and await recycling.
    bool givingBack() const { return !emptied_.empty() || !cooling_.empty(); }

private:
    struct Cooling {
        uint32_t slot;
        uint64_t stamp;
    };

    int width_, height_, columns_;
    size_t capacity_;
    uint32_t* pool_;
    bool ownsPool_;
    std::vector<uint32_t> slots_;  // by cell
    std::vector<uint16_t> lit_;    // by cell
    std::vector<uint32_t> emptied_;
    std::vector<uint32_t> free_;  // black slots to hand out, the last first
    std::vector<Cooling> cooling_;
    uint32_t neverUsed_ = 0;  // slots from here on were never handed out
    size_t inUse_ = 0;
};

// A tile's count of pixels that are not 0, for a drawing call that leaves
// its writes to later; no tiles where the buffer is flat.
struct LitCount {
    PixelTiles* tiles = nullptr;
    size_t cell = 0;
    void change(int delta) const {
        if (tiles) tiles->changeLit(cell, delta);
    }
};

inline int CountLit(const uint32_t* pixels, int count) {
    int lit = 0;
    for (int i = 0; i < count; ++i) lit += pixels[i] != 0;
    return lit;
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
