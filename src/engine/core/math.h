// Small vector helpers shared by the engine and the game: turning to face a direction, stepping toward a
// point, distance to a segment. Header-only so that hot loops inline them.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

namespace tw {

// The rotation whose forward (+Z) is `direction` (not zero) with up as close to `up` as it can be; when
// the two are parallel (within 0.9999 of the cosine) up falls back to +Z.
inline glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = glm::vec3(0, 1, 0)) {
    const glm::vec3 d = glm::normalize(direction);
    if (std::abs(glm::dot(d, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(d, up);
}

// Moves `current` toward `target` by at most `maxDelta`, never past it (a negative `maxDelta` moves away).
inline glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len2 = glm::dot(d, d);
    if (len2 == 0.0f || (maxDelta >= 0.0f && len2 <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(len2) * maxDelta;
}

// Squared distance from `p` to the segment a-b (to `a` when the two ends meet).
inline float SegmentDistanceSquared(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance2(p, a + ab * t);
}

}  // namespace tw
