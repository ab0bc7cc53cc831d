// Physics queries for game code, on the current world's physics system.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace tw {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct Physics {
    // Nearest collider hit by the ray within maxDistance (world units; infinity for no limit). A ray that
    // starts inside a collider does not hit that collider. Trigger volumes are hit when
    // queriesHitTriggers is set.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity());
    static bool Raycast(glm::vec3 origin, glm::vec3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity());
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity());
    // Whether ray casts hit trigger volumes (default true), a setting of the current world.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace tw
