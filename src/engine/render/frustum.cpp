/*
 * Extracts six inward-facing planes from a view-projection matrix and tests boxes against them one
 * plane at a time, so a box near a frustum corner may pass although it is outside.
 */
#include "engine/render/frustum.h"

namespace tw {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    Frustum f;
    // glm indexes by column first, so each row is gathered across columns. The condition x >= -w
    // then becomes row3 + row0.
    glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : f.planes_) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.Empty()) return false;
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane normal decides.
        glm::vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                         p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace tw
