// TerrainProbe: the height of a level's ground under a point, for a camera that must stay out of the
// hills. The ground is the plain at height 0 and the meshes on it: the level's landscape (hills, lakes)
// and the country around every level (its ground and far hills). The probe copies their upward-facing
// triangles into world space once, since none of them moves.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace tw {
class GameObject;
}

namespace game {

class TerrainProbe {
public:
    // Gathers the landscape of `level` (its Landscape part, woods aside) and every mesh under
    // `surroundings`, active ones only (either may be missing).
    void Build(const tw::GameObject* level, const tw::GameObject* surroundings);
    bool built() const { return built_; }
    // The highest ground surface at (x, z): 0 on the plain.
    float HeightAt(float x, float z) const;

private:
    void Gather(const tw::GameObject& root);
    void Index();

    // Three corners per triangle, in world space.
    std::vector<glm::vec3> corners_;
    // The triangles (first corner's index / 3) whose extent seen from above meets each square cell of
    // the ground, so that a probe tests only those near its point: the chase camera asks many times a
    // frame, and the surroundings alone hold thousands of triangles.
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
    bool built_ = false;
};

}  // namespace game
