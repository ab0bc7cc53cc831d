// Frustum: the six clip planes of a camera, for culling draw items against their world bounds.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace tw {

class Frustum {
public:
    // Planes of the clip volume of `viewProjection` (OpenGL clip space, -w..w on every axis).
    static Frustum FromMatrix(const glm::mat4& viewProjection);

    // False only when `box` (world space) lies wholly outside one plane; empty boxes are outside.
    bool Intersects(const Bounds& box) const;

private:
    // ax + by + cz + d >= 0 inside; normalised.
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace tw
