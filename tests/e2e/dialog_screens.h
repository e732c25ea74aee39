// Reading the program's dialogs off a screenshot: the active dialog is found
// by its dark blue frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/harness/harness.h"

namespace e2e {

constexpr uint32_t kActiveCaption = 0x000080;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const Box& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// The active dialog, found by its frame: a band of caption blue around it,
// whose top and bottom lines run its whole width. False when no active
// dialog is on the screen.
inline bool FindDialog(const Image& shot, Box* box) {
    auto blueRun = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x)
            if (shot.at(x, y) != kActiveCaption) return false;
        return true;
    };
    for (int y = 0; y < shot.height; ++y) {
        // The first row with a long blue run is the frame's top line.
        int runStart = -1, left = 0, right = -1;
        for (int x = 0; x <= shot.width; ++x) {
            const bool blue = x < shot.width && shot.at(x, y) == kActiveCaption;
            if (blue && runStart < 0) runStart = x;
            if (!blue && runStart >= 0) {
                if (x - runStart > right - left + 1) {
                    left = runStart;
                    right = x - 1;
                }
                runStart = -1;
            }
        }
        if (right - left + 1 < 100) continue;
        int bottom = y;
        for (int below = y + 1; below < shot.height; ++below)
            if (blueRun(below, left, right)) bottom = below;
        if (bottom - y < 30) return false;
        *box = Box{left, y, right, bottom};
        return true;
    }
    return false;
}

// Pixels that differ between the shots, outside the box grown by `margin`
// or inside it.
inline int ChangedOutside(const Image& a, const Image& b, const Box& box, int margin = 6) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool inside = x >= box.left - margin && x <= box.right + margin &&
                                y >= box.top - margin && y <= box.bottom + margin;
            changed += !inside && a.at(x, y) != b.at(x, y);
        }
    return changed;
}

inline int ChangedInside(const Image& a, const Image& b, const Box& box) {
    int changed = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) changed += a.at(x, y) != b.at(x, y);
    return changed;
}

// Keeps a screenshot as <QUORIN_E2E_SHOTS>/<name>.ppm when that variable is
// set, for a person to look at.
inline void KeepScreenshot(const Image& shot, const std::string& name) {
    const char* folder = std::getenv("QUORIN_E2E_SHOTS");
    if (!folder || shot.empty()) return;
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "P6\n%d %d\n255\n", shot.width, shot.height);
    for (uint32_t pixel : shot.pixels) {
        const unsigned char rgb[3] = {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8),
                                      (unsigned char)pixel};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

}  // namespace e2e
