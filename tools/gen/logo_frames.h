// The thirty frames of the turning logo.
#pragma once

#include <vector>

#include "tools/gen/emblem.h"
#include "tools/gen/image.h"

namespace gen {

constexpr int kFrameWidth = 175;
constexpr int kFrameHeight = 160;
constexpr int kFrameCount = 30;
constexpr int kFrameBorder = 7;  // black on every side: it erases the sprite's trail

// Frame n (1-based) shows the emblem turned by (n - 1) * 12 degrees.
std::vector<IndexedImage> RenderLogoFrames(const Emblem& emblem);

// The emblem facing the viewer, fitted into a square of `size` pixels with `margin` black
// around. When `coverage` is given, it gets how much of each pixel the emblem covers, 0..1;
// the colours are then those of the emblem over black, as the coverage weighs them.
RgbImage RenderEmblemStill(const Emblem& emblem, int size, int margin,
                           std::vector<double>* coverage = nullptr);

}  // namespace gen
