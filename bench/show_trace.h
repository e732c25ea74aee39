// A run of the show as quorin-trace --presents prints it, read into what a
// replay does: at each tick the same fills and bitmaps, then the same
// rectangles put to the screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "bench/bitmap_file.h"

// Small, for a run of many thousand is held at once: screen places are 16-bit.
struct TraceStep {
    enum Kind : uint8_t { tick, fill, blit, present };
    Kind kind = tick;
    bool white = false;   // a fill's colour, else black
    uint16_t bitmap = 0;  // a blit's, for ShowTrace::bitmap
    int16_t x = 0, y = 0, width = 0, height = 0;
};

class ShowTrace {
public:
    // `bitmaps` is the folder of the module's .bmp files, named as the
    // resources are, in lower case.
    ShowTrace(std::FILE* trace, std::string bitmaps)
        : trace_(trace), bitmaps_(std::move(bitmaps)) {}

    // Appends the steps of the next lines to `steps`, up to and with the
    // `ticks`-th tick line from here, or to the end. False, with `error` set,
    // on a line the replay cannot do.
    bool read(int ticks, std::vector<TraceStep>& steps, std::string& error);
    bool ended() const { return ended_; }
    const IndexedBitmap& bitmap(uint16_t index) const { return *loaded_[index]; }

private:
    bool load(const std::string& resource, uint16_t& index, std::string& error);

    std::FILE* trace_;
    std::string bitmaps_;
    bool ended_ = false;
    int line_ = 0;
    std::vector<std::unique_ptr<IndexedBitmap>> loaded_;
    std::map<std::string, uint16_t> indices_;
};
