/*
 * Builds the vertex and triangle lists of the emblem's shapes. Lathe and Sweep place copies of a
 * cross-section as rings of equal length, and Band joins neighbouring rings into quads; Disc uses
 * the same step for its rim. Vertices are shared where shading should run smoothly and repeated
 * where a sharp edge is wanted, because the normal belongs to the vertex. Triangle winding follows
 * no common rule, so a user of these meshes has to rely on the normals.
 */
#include "tools/gen/mesh.h"

#include <numbers>

namespace gen {

int Mesh::Add(Vec3 position, Vec3 normal) {
    vertices.push_back({position, Normalize(normal)});
    return static_cast<int>(vertices.size()) - 1;
}

void Mesh::Append(const Mesh& other) {
    // Taken before the insertion: the appended triangles count from 0 in their own mesh and must
    // be shifted by the vertices already here.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (Triangle t : other.triangles)
        triangles.push_back({t.a + base, t.b + base, t.c + base, t.material});
}

std::vector<ProfilePoint> RoundedRectProfile(double halfWidth, double halfDepth, double corner,
                                             int cornerSteps) {
    // Corner centres counter-clockwise in (r, z), starting at the outer front corner.
    const double cr = halfWidth - corner, cz = halfDepth - corner;
    const double centres[4][2] = {{cr, cz}, {-cr, cz}, {-cr, -cz}, {cr, -cz}};
    std::vector<ProfilePoint> points;
    for (int k = 0; k < 4; ++k) {
        // Both ends of the quarter circle are included, giving cornerSteps + 1 points a corner.
        // The last point of one corner and the first of the next have the same normal, so the
        // straight side between them shades flat. cornerSteps must be at least 1, as it divides
        // below.
        for (int i = 0; i <= cornerSteps; ++i) {
            // Corner k covers the quarter turn from k * 90 degrees: with 4 steps, k = 1 and i = 2
            // give 135 degrees.
            double angle = (k + static_cast<double>(i) / cornerSteps) * std::numbers::pi / 2;
            double nr = std::cos(angle), nz = std::sin(angle);
            points.push_back({centres[k][0] + corner * nr, centres[k][1] + corner * nz, nr, nz});
        }
    }
    return points;
}

// Joins two rings of n vertices each into a band of quads.
static void Band(Mesh& mesh, int ringA, int ringB, int n, Material material) {
    for (int i = 0; i < n; ++i) {
        // The last vertex joins up with the first, which closes the ring.
        int j = (i + 1) % n;
        mesh.triangles.push_back({ringA + i, ringB + i, ringB + j, material});
        mesh.triangles.push_back({ringA + i, ringB + j, ringA + j, material});
    }
}

Mesh Lathe(const std::vector<ProfilePoint>& profile, double radius, int segments,
           Material material) {
    Mesh mesh;
    const int n = static_cast<int>(profile.size());
    for (int s = 0; s < segments; ++s) {
        double angle = 2 * std::numbers::pi * s / segments;
        Vec3 outward{std::cos(angle), std::sin(angle), 0};
        for (const ProfilePoint& p : profile)
            mesh.Add(outward * (radius + p.r) + Vec3{0, 0, p.z}, outward * p.nr + Vec3{0, 0, p.nz});
    }
    // The modulo ties the last ring to ring 0, so the seam needs no second set of vertices.
    for (int s = 0; s < segments; ++s) Band(mesh, s * n, (s + 1) % segments * n, n, material);
    return mesh;
}

Mesh Sweep(const std::vector<ProfilePoint>& profile, Vec3 from, Vec3 to, Material material) {
    Mesh mesh;
    const int n = static_cast<int>(profile.size());
    Vec3 along = Normalize(to - from);
    // For a line along +x this is +y. It has unit length only while the line lies in the z = 0
    // plane; otherwise the cross-section would shrink.
    Vec3 across = Cross(Vec3{0, 0, 1}, along);
    Vec3 depth{0, 0, 1};
    for (Vec3 end : {from, to})
        for (const ProfilePoint& p : profile)
            mesh.Add(end + across * p.r + depth * p.z, across * p.nr + depth * p.nz);
    Band(mesh, 0, n, n, material);
    // Caps with their own flat normals.
    for (int e = 0; e < 2; ++e) {
        Vec3 end = e == 0 ? from : to;
        Vec3 normal = e == 0 ? along * -1.0 : along;
        int centre = mesh.Add(end, normal);
        int first = static_cast<int>(mesh.vertices.size());
        // The outline is added again because the side's vertices carry the profile's normals, and
        // sharing them would blur the edge of the cap.
        for (const ProfilePoint& p : profile) mesh.Add(end + across * p.r + depth * p.z, normal);
        // A fan from the centre fills the cap properly only for outlines whose every point is in
        // straight view of the profile's origin, as in a rounded rectangle.
        for (int i = 0; i < n; ++i)
            mesh.triangles.push_back({centre, first + i, first + (i + 1) % n, material});
    }
    return mesh;
}

Mesh Disc(double radius, double thickness, int segments, Material faces, Material side) {
    Mesh mesh;
    const double half = thickness / 2;
    for (double sign : {1.0, -1.0}) {
        Vec3 normal{0, 0, sign};
        int centre = mesh.Add({0, 0, sign * half}, normal);
        for (int s = 0; s < segments; ++s) {
            double angle = 2 * std::numbers::pi * s / segments;
            mesh.Add({radius * std::cos(angle), radius * std::sin(angle), sign * half}, normal);
        }
        for (int s = 0; s < segments; ++s)
            mesh.triangles.push_back(
                {centre, centre + 1 + s, centre + 1 + (s + 1) % segments, faces});
    }
    // The rim gets its own two rings with outward normals, front first; the back ring therefore
    // starts `segments` vertices later.
    int ringFront = static_cast<int>(mesh.vertices.size());
    for (double sign : {1.0, -1.0})
        for (int s = 0; s < segments; ++s) {
            double angle = 2 * std::numbers::pi * s / segments;
            Vec3 outward{std::cos(angle), std::sin(angle), 0};
            mesh.Add(outward * radius + Vec3{0, 0, sign * half}, outward);
        }
    Band(mesh, ringFront, ringFront + segments, segments, side);
    return mesh;
}

}  // namespace gen
