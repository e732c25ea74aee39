/*
 * Renders the emblem, either as the frames of a full turn or as one still facing the viewer. Both
 * paths fit a camera to the projected mesh, draw at a multiple of the final size and average the
 * result down. The turning frames then get a palette each and are checked for a black border,
 * while the still stays in floating point.
 */
#include "tools/gen/logo_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/gen/quantise.h"

namespace gen {

namespace {

constexpr int kSupersample = 4;

// Frame 1 stands at 0 degrees and frame 30 at 348, so the next step of 12 leads back to frame 1
// without a doubled picture.
double TurnOfFrame(int frame) { return (frame - 1) * 12.0 * std::numbers::pi / 180.0; }

struct Bounds {
    // Starts inside out, so the first point sets all four limits.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

Bounds ProjectedBounds(const Mesh& mesh, const std::vector<double>& turns, const Camera& camera) {
    Bounds b;
    for (double turn : turns)
        for (const Vertex& v : mesh.vertices) {
            ScreenPoint p = Project(v.position, turn, camera);
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

// One camera for all given turns, so the emblem neither jumps nor breathes between frames.
Camera FitCamera(const Mesh& mesh, const std::vector<double>& turns, double width, double height) {
    Camera unit;
    // Offsets on the screen grow in proportion to the focal length, so bounds measured at 1 give
    // the wanted length by plain division. The smaller ratio wins, which keeps the proportions.
    unit.focal = 1.0;
    Bounds b = ProjectedBounds(mesh, turns, unit);
    Camera fitted = unit;
    fitted.focal = std::min(width / (b.maxX - b.minX), height / (b.maxY - b.minY));
    // Brings the middle of the bounds to 0; the callers add half the picture's size. Bounds of
    // -0.2 to 0.4 at focal 100 have their middle at 10, so the shift is -10.
    fitted.centreX = -fitted.focal * (b.minX + b.maxX) / 2;
    fitted.centreY = -fitted.focal * (b.minY + b.maxY) / 2;
    return fitted;
}

// Relies on QuantiseMedianCut keeping index 0 for black: any other index in the border is taken as
// part of the emblem.
void CheckBorder(const IndexedImage& frame, int frameNumber) {
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            bool inBorder = x < kFrameBorder || y < kFrameBorder ||
                            x >= frame.width - kFrameBorder || y >= frame.height - kFrameBorder;
            if (inBorder && frame.At(x, y) != 0)
                throw std::runtime_error("frame " + std::to_string(frameNumber) +
                                         " reaches into its border");
        }
}

}  // namespace

std::vector<IndexedImage> RenderLogoFrames(const Emblem& emblem) {
    std::vector<double> turns;
    for (int n = 1; n <= kFrameCount; ++n) turns.push_back(TurnOfFrame(n));
    const int margin = kFrameBorder + 2;  // antialiasing spreads a little beyond the geometry
    // With a margin of 9 the emblem gets 157 x 142 final pixels, or 628 x 568 in the supersampled
    // picture.
    Camera camera = FitCamera(emblem.mesh, turns, (kFrameWidth - 2 * margin) * kSupersample,
                              (kFrameHeight - 2 * margin) * kSupersample);
    camera.centreX += kFrameWidth * kSupersample / 2.0;
    camera.centreY += kFrameHeight * kSupersample / 2.0;

    Shader shader = EmblemShader(emblem);
    std::vector<IndexedImage> frames;
    for (int n = 1; n <= kFrameCount; ++n) {
        RgbImage big = Render(emblem.mesh, TurnOfFrame(n), camera, kFrameWidth * kSupersample,
                              kFrameHeight * kSupersample, shader);
        IndexedImage frame = QuantiseMedianCut(Downsample(big, kSupersample), 256);
        CheckBorder(frame, n);
        frames.push_back(std::move(frame));
    }
    return frames;
}

RgbImage RenderEmblemStill(const Emblem& emblem, int size, int margin,
                           std::vector<double>* coverage) {
    const int factor = 8;
    Camera camera =
        FitCamera(emblem.mesh, {0.0}, (size - 2 * margin) * factor, (size - 2 * margin) * factor);
    camera.centreX += size * factor / 2.0;
    camera.centreY += size * factor / 2.0;
    std::vector<double> covered;
    RgbImage big = Render(emblem.mesh, 0.0, camera, size * factor, size * factor,
                          EmblemShader(emblem), coverage ? &covered : nullptr);
    // Samples are 0 or 1 and a block holds 64 of them, so coverage comes in steps of 1/64.
    if (coverage) *coverage = Downsample(covered, big.width, factor);
    return Downsample(big, factor);
}

}  // namespace gen
