#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace tw::physics_detail {

namespace {

// Added to the absolute rotation terms of the box-box test so that near-parallel edge pairs, whose
// cross product vanishes, cannot report a false separation.
constexpr float kParallelEpsilon = 1.0e-6f;

float MaxComponent(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::vec3 d = b.centre - a.centre;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool SphereBoxOverlap(const WorldShape& sphere, const WorldShape& box) {
    // The box's nearest point to the sphere centre, found in the box frame.
    const glm::vec3 local = glm::transpose(box.axes) * (sphere.centre - box.centre);
    const glm::vec3 nearest = glm::clamp(local, -box.half, box.half);
    const glm::vec3 d = local - nearest;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating-axis test over the 15 candidate axes: the three face normals of each box and the nine
// cross products of their edges, all expressed in a's frame.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelEpsilon;
        }
    }
    const glm::vec3 d = b.centre - a.centre;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    // Axis a_i x b_j. With (i, i1, i2) and (j, j1, j2) cyclic, its projection radii and the projected
    // centre distance take the two other rows and columns of the rotation.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool RaySphere(const Ray& ray, const WorldShape& s, ShapeRayHit& hit) {
    const glm::vec3 m = ray.origin - s.centre;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c < 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > ray.maxDistance) return false;
    hit.distance = t;
    const glm::vec3 out = ray.origin + ray.direction * t - s.centre;
    const float len = glm::length(out);
    hit.normal = len > 0.0f ? out / len : -ray.direction;
    return true;
}

bool RayBox(const Ray& ray, const WorldShape& s, ShapeRayHit& hit) {
    const glm::mat3 toLocal = glm::transpose(s.axes);
    const glm::vec3 o = toLocal * (ray.origin - s.centre);
    const glm::vec3 d = toLocal * ray.direction;
    float tEnter = -kInfiniteDistance;
    float tExit = kInfiniteDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1.0e-12f) {
            if (std::fabs(o[i]) > s.half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-s.half[i] - o[i]) * inv;
        float t2 = (s.half[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative entry means the origin is inside the box or the box lies behind it.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > ray.maxDistance) return false;
    hit.distance = tEnter;
    hit.normal = s.axes[enterAxis] * enterSign;
    return true;
}

// The bodies of ResolveShape and ComputeAabb, inlined into PlaceShape as well.
[[gnu::always_inline]] inline WorldShape Resolve(const ShapeDesc& shape, const glm::vec3& position,
                                                 const glm::quat& rotation, const glm::vec3& scale) {
    WorldShape s;
    s.type = shape.type;
    s.centre = position + rotation * (scale * shape.centre);
    const glm::vec3 absScale = glm::abs(scale);
    if (shape.type == ShapeType::Sphere) {
        s.radius = std::fabs(shape.radius) * MaxComponent(absScale);
        return s;
    }
    s.axes = glm::mat3_cast(glm::normalize(rotation * shape.rotation));
    s.half = glm::abs(shape.halfExtents) * absScale;
    if (shape.type == ShapeType::FlatBox) s.half.z = kFlatBoxHalfThickness;
    return s;
}

[[gnu::always_inline]] inline Aabb Bounds(const WorldShape& s) {
    if (s.type == ShapeType::Sphere) {
        const glm::vec3 r(s.radius);
        return {s.centre - r, s.centre + r};
    }
    glm::vec3 extent(0.0f);
    for (int j = 0; j < 3; ++j) extent += glm::abs(s.axes[j]) * s.half[j];
    return {s.centre - extent, s.centre + extent};
}

}  // namespace

WorldShape ResolveShape(const ShapeDesc& shape, const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale) {
    return Resolve(shape, position, rotation, scale);
}

Aabb ComputeAabb(const WorldShape& s) {
    return Bounds(s);
}

void PlaceShape(const ShapeDesc& shape, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                WorldShape& placed, Aabb& bounds) {
    const WorldShape s = Resolve(shape, position, rotation, scale);
    bounds = Bounds(s);
    placed = s;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool aSphere = a.type == ShapeType::Sphere;
    const bool bSphere = b.type == ShapeType::Sphere;
    if (aSphere && bSphere) return SpheresOverlap(a, b);
    if (aSphere) return SphereBoxOverlap(a, b);
    if (bSphere) return SphereBoxOverlap(b, a);
    return BoxesOverlap(a, b);
}

bool RayShape(const Ray& ray, const WorldShape& s, ShapeRayHit& hit) {
    return s.type == ShapeType::Sphere ? RaySphere(ray, s, hit) : RayBox(ray, s, hit);
}

}  // namespace tw::physics_detail
