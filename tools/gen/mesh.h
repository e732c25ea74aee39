// Triangle meshes and the few shapes the emblem is built from.
#pragma once

#include <vector>

#include "tools/gen/vec3.h"

namespace gen {

enum class Material { Metal, Plate };

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

struct Triangle {
    int a, b, c;
    Material material;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;

    int Add(Vec3 position, Vec3 normal);
    void Append(const Mesh& other);
};

// A closed cross-section in the (radial, depth) plane with the outward normal at each point.
struct ProfilePoint {
    double r, z;
    double nr, nz;
};

// Rounded rectangle: half-width and half-depth about (0,0), corners of the given radius.
std::vector<ProfilePoint> RoundedRectProfile(double halfWidth, double halfDepth, double corner,
                                             int cornerSteps);

// Sweeps the profile (radial offset added to `radius`) once round the z axis.
Mesh Lathe(const std::vector<ProfilePoint>& profile, double radius, int segments,
           Material material);

// Sweeps the profile along a straight line in the z = 0 plane, radial offsets lying in that
// plane across the line; both ends closed with flat caps.
Mesh Sweep(const std::vector<ProfilePoint>& profile, Vec3 from, Vec3 to, Material material);

// A flat round disc of the given thickness, centred on z = 0, faces towards +z and -z.
Mesh Disc(double radius, double thickness, int segments, Material faces, Material side);

}  // namespace gen
