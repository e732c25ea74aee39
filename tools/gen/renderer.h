// A small software renderer: perspective projection, z-buffer, per-pixel shading.
#pragma once

#include <functional>

#include "tools/gen/image.h"
#include "tools/gen/mesh.h"

namespace gen {

// The viewer sits on the +z axis at `distance`, looking at the origin.
struct Camera {
    double distance = 6.0;
    double focal = 100.0;  // pixels per unit at the origin's depth times distance
    double centreX = 0.0;  // where the origin lands, in pixels
    double centreY = 0.0;
};

// One visible surface point, handed to the shader.
struct SurfacePoint {
    Vec3 position;        // view space, viewer at the origin looking along -z
    Vec3 normal;          // view space, unit length
    Vec3 objectPosition;  // before the turn: lets pictures stick to the model
    Material material;
    double turn;  // radians about the vertical axis
};

using Shader = std::function<Vec3(const SurfacePoint&)>;

// Renders the mesh turned by `turn` radians; uncovered pixels stay black. When
// `covered` is given, it gets 1 for each pixel the mesh covers and 0 elsewhere.
RgbImage Render(const Mesh& mesh, double turn, const Camera& camera, int width, int height,
                const Shader& shader, std::vector<double>* covered = nullptr);

// Where an object-space point lands in the picture, for fitting the model into a frame.
struct ScreenPoint {
    double x, y;
};
ScreenPoint Project(Vec3 objectPoint, double turn, const Camera& camera);

}  // namespace gen
