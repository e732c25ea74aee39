// How the emblem is lit: a warm key light, a cool fill, a studio horizon reflected in the gold.
#include <algorithm>
#include <cmath>

#include "tools/gen/emblem.h"

namespace gen {

namespace {

constexpr double kReliefHeight = 0.07;
constexpr double kShadowOffset = 0.022;  // letters cast a soft shadow down and to the right

double Bilinear(const CoverageMask& m, double u, double v) {
    u -= 0.5;
    v -= 0.5;
    int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
    double fx = u - x, fy = v - y;
    return (m.At(x, y) * (1 - fx) + m.At(x + 1, y) * fx) * (1 - fy) +
           (m.At(x, y + 1) * (1 - fx) + m.At(x + 1, y + 1) * fx) * fy;
}

double Smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Vec3 Mix(Vec3 a, Vec3 b, double t) { return a * (1 - t) + b * t; }

struct Light {
    Vec3 direction;  // towards the light
    Vec3 colour;
};

const Light kLights[] = {
    {Normalize(Vec3{-0.45, 0.6, 0.75}), {1.0, 0.96, 0.88}},
    {Normalize(Vec3{0.75, -0.25, 0.35}), {0.22, 0.28, 0.45}},
};

// A studio horizon: bright band at eye level, dark above, warm floor below.
Vec3 Environment(Vec3 r) {
    Vec3 horizon{1.0, 0.9, 0.7};
    if (r.y >= 0) return Mix(horizon, Vec3{0.12, 0.1, 0.1}, Smoothstep(0.0, 0.7, r.y));
    return Mix(horizon, Vec3{0.3, 0.18, 0.06}, Smoothstep(0.0, 0.35, -r.y));
}

struct Lighting {
    Vec3 diffuse, specular, reflection;
};

Lighting Illuminate(Vec3 n, Vec3 view, double shininess) {
    Lighting out;
    for (const Light& l : kLights) {
        out.diffuse = out.diffuse + l.colour * std::max(0.0, Dot(n, l.direction));
        Vec3 h = Normalize(l.direction + view);
        out.specular = out.specular + l.colour * std::pow(std::max(0.0, Dot(n, h)), shininess);
    }
    out.reflection = Environment(n * (2 * Dot(n, view)) - view);
    return out;
}

Vec3 Gold(Vec3 n, Vec3 view) {
    const Vec3 base{1.0, 0.72, 0.26};
    Lighting l = Illuminate(n, view, 50);
    return Mul(base, l.diffuse * 0.42 + l.reflection * 0.5 + Vec3{0.08, 0.08, 0.08}) +
           l.specular * 0.8;
}

Vec3 Enamel(Vec3 n, Vec3 view) {
    const Vec3 base{0.1, 0.2, 0.65};
    Lighting l = Illuminate(n, view, 35);
    return Mul(base, l.diffuse * 0.8 + Vec3{0.15, 0.15, 0.15}) + l.specular * 0.45 +
           l.reflection * 0.06;
}

}  // namespace

Shader EmblemShader(const Emblem& emblem) {
    return [&emblem](const SurfacePoint& p) -> Vec3 {
        Vec3 view = Normalize(p.position * -1.0);
        if (p.material == Material::Metal) return Gold(p.normal, view);

        if (emblem.lettering.width == 0) return Enamel(p.normal, view);
        double u = (p.objectPosition.x - emblem.letteringLeft) / emblem.texelSize;
        double v = (emblem.letteringTop - p.objectPosition.y) / emblem.texelSize;
        const CoverageMask& m = emblem.lettering;
        double ink = Bilinear(m, u, v);
        // Slope of the raised letters, in object units, tilts the normal.
        const CoverageMask& h = emblem.relief;
        const double step = 2.0;
        double dhdx =
            (Bilinear(h, u + step, v) - Bilinear(h, u - step, v)) / (2 * step * emblem.texelSize);
        double dhdy =
            -(Bilinear(h, u, v + step) - Bilinear(h, u, v - step)) / (2 * step * emblem.texelSize);
        Vec3 tangentX = RotateY(Vec3{1, 0, 0}, p.turn);
        Vec3 tangentY{0, 1, 0};
        Vec3 n = Normalize(p.normal - (tangentX * dhdx + tangentY * dhdy) * kReliefHeight);
        // Seen from behind, the picture is mirrored; the shadow keeps falling to the viewer's
        // right.
        double offset = kShadowOffset / emblem.texelSize;
        double offsetU = p.objectPosition.z >= 0 ? offset : -offset;
        double shade = 1.0 - 0.55 * Bilinear(h, u - offsetU, v - offset);
        return Mix(Enamel(n, view) * shade, Gold(n, view), ink);
    };
}

}  // namespace gen
