/*
 * Draws a triangle mesh in software with a depth buffer. Each vertex is turned and projected once,
 * then the triangles compete for the pixel centres they cover, and the nearest one leaves its
 * interpolated surface point there. Only after all triangles are done does a second pass call the
 * shader, once for each covered pixel, so hidden surfaces cost no shading. Project uses the same
 * vertex path as Render, so bounds measured with it match what is drawn.
 */
#include "tools/gen/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gen {

namespace {

// A pixel centre on an edge shared by two triangles belongs to both: rounding
// must not leave it to neither, or the face behind shows through in a line.
constexpr double kEdgeSlack = 1e-9;

struct Projected {
    double sx, sy;  // pixels
    double invW;    // 1 / depth, for perspective-correct interpolation
    Vec3 view;      // view-space position
    Vec3 normal;
    Vec3 object;
};

struct GSample {
    double depth = std::numeric_limits<double>::infinity();
    int triangle = -1;
    SurfacePoint point;
};

Projected ProjectVertex(const Vertex& v, double turn, const Camera& camera) {
    Vec3 turned = RotateY(v.position, turn);
    Vec3 view{turned.x, turned.y, turned.z - camera.distance};
    // The camera looks along -z from camera.distance: at distance 5, a point at z = 1 has depth 4.
    // Nothing is clipped, so the whole mesh must stay in front of the camera.
    double depth = -view.z;
    return {camera.centreX + camera.focal * view.x / depth,
            camera.centreY - camera.focal * view.y / depth,
            1.0 / depth,
            view,
            RotateY(v.normal, turn),
            v.position};
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line p lies.
// (0,0), (4,0), (0,3) give 12.
double Edge(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

ScreenPoint Project(Vec3 objectPoint, double turn, const Camera& camera) {
    Projected p = ProjectVertex({objectPoint, {0, 0, 1}}, turn, camera);
    return {p.sx, p.sy};
}

RgbImage Render(const Mesh& mesh, double turn, const Camera& camera, int width, int height,
                const Shader& shader, std::vector<double>* covered) {
    std::vector<Projected> projected;
    projected.reserve(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) projected.push_back(ProjectVertex(v, turn, camera));

    std::vector<GSample> samples(static_cast<size_t>(width) * height);
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        const Triangle& tri = mesh.triangles[t];
        const Projected& a = projected[tri.a];
        const Projected& b = projected[tri.b];
        const Projected& c = projected[tri.c];
        double area = Edge(a.sx, a.sy, b.sx, b.sy, c.sx, c.sy);
        // Seen edge-on, a triangle covers no pixels, and its area is about to divide.
        if (std::abs(area) < 1e-12) continue;
        // The box is clamped to the picture; a triangle wholly outside leaves an empty range.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.sx, b.sx, c.sx}))));
        int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.sx, b.sx, c.sx}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.sy, b.sy, c.sy}))));
        int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.sy, b.sy, c.sy}))));
        for (int y = y0; y <= y1; ++y) {
            double py = y + 0.5;
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5;
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so triangles are drawn whichever way they face.
                double wa = Edge(b.sx, b.sy, c.sx, c.sy, px, py) / area;
                double wb = Edge(c.sx, c.sy, a.sx, a.sy, px, py) / area;
                double wc = 1.0 - wa - wb;
                if (wa < -kEdgeSlack || wb < -kEdgeSlack || wc < -kEdgeSlack) continue;
                // Perspective-correct weights.
                double pa = wa * a.invW, pb = wb * b.invW, pc = wc * c.invW;
                // Across the screen 1 / depth is linear, whereas depth is not. Halfway between
                // depths 2 and 4 the sum is 0.375, so the depth is 2.67 and the weights become 2/3
                // and 1/3.
                double sum = pa + pb + pc;
                pa /= sum;
                pb /= sum;
                pc /= sum;
                double depth = 1.0 / sum;
                GSample& s = samples[static_cast<size_t>(y) * width + x];
                // At equal depth the earlier triangle stays, which settles pixels claimed twice
                // along a shared edge.
                if (depth >= s.depth) continue;
                s.depth = depth;
                s.triangle = static_cast<int>(t);
                s.point.position = a.view * pa + b.view * pb + c.view * pc;
                // A blend of unit normals comes out shorter than 1 and has to be stretched again
                // for the lighting.
                s.point.normal = Normalize(a.normal * pa + b.normal * pb + c.normal * pc);
                s.point.objectPosition = a.object * pa + b.object * pb + c.object * pc;
                s.point.material = tri.material;
                s.point.turn = turn;
            }
        }
    }

    RgbImage image(width, height);
    if (covered) covered->assign(samples.size(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const GSample& s = samples[at];
            // Pixels that no triangle reached keep the image's initial colour and a coverage of 0.
            if (s.triangle < 0) continue;
            image.At(x, y) = shader(s.point);
            if (covered) (*covered)[at] = 1.0;
        }
    return image;
}

}  // namespace gen
