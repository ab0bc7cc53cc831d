// Private to the physics world: shapes resolved into world space, their bounds, and the exact tests.
//
// Sections: world shapes and bounds; overlap tests (sphere-sphere, sphere-box, box-box); ray tests.
// Every box (flat boxes included) is an oriented box here: a flat box is the rectangle in its local XY
// plane given a fixed tiny thickness along its local Z, so the box tests serve it unchanged.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace tw::physics_detail {

// Half thickness, in world units, of a flat box along its normal. Small enough to be invisible to
// clicks and contacts, large enough that the slab and separating-axis tests never divide by zero.
inline constexpr float kFlatBoxHalfThickness = 1.0e-4f;

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Evaluates all six comparisons without short-circuiting: tree walks call this on every node, and one
// well-predicted branch beats six unpredictable ones.
inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
           (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}

inline bool Contains(const Aabb& outer, const Aabb& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

inline Aabb Union(const Aabb& a, const Aabb& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Half the surface area: the cost measure of the tree's insertion heuristic.
inline float HalfArea(const Aabb& a) {
    const glm::vec3 d = a.max - a.min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

// A shape placed in the world. Boxes keep their three unit axes as matrix columns.
struct WorldShape {
    ShapeType type = ShapeType::Box;
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};  // boxes only
    float radius = 0.0f;   // spheres only
};

// Places a local shape at a pose. Boxes scale per axis in their own frame (exact when the shape's own
// rotation is identity or the scale uniform); a sphere's radius scales by the largest scale component.
WorldShape ResolveShape(const ShapeDesc& shape, const glm::vec3& position, const glm::quat& rotation,
                        const glm::vec3& scale);

Aabb ComputeAabb(const WorldShape& s);

// ResolveShape and ComputeAabb in one call, the bounds taken from the shape as it is computed rather
// than read back from memory (a proxy's moves run this every step). The pose comes in registers.
void PlaceShape(const ShapeDesc& shape, glm::vec3 position, glm::quat rotation, glm::vec3 scale,
                WorldShape& placed, Aabb& bounds);

// True when the two shapes share at least one point (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// A ray given by origin, unit direction and the farthest distance searched (may be infinite).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float maxDistance = 0.0f;
};

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Where the ray enters the shape within [0, maxDistance]. A ray starting inside a shape does not hit
// it: probes cast from inside their own body pass out of it without reporting it.
bool RayShape(const Ray& ray, const WorldShape& s, ShapeRayHit& hit);

}  // namespace tw::physics_detail
