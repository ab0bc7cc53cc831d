#include "level/terrain_probe.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "level/level_layout.h"

namespace game {

void TerrainProbe::Build(const tw::GameObject* level, const tw::GameObject* surroundings) {
    pieces_.clear();
    built_ = true;
    if (tw::GameObject* landscape = level_layout::Find(level, level_layout::Role::Landscape))
        Gather(*landscape);
    if (surroundings) Gather(*surroundings);
}

void TerrainProbe::Gather(const tw::GameObject& root) {
    for (tw::MeshRenderer* r : root.GetComponentsInChildren<tw::MeshRenderer>(false)) {
        // Woods are trees, not ground: a view may pass over their tops.
        if (!r->mesh || r->gameObject()->name == "wood") continue;
        const tw::Mesh& mesh = *r->mesh;
        const glm::mat4& m = r->gameObject()->transform()->localToWorldMatrix();
        Piece piece;
        piece.min = glm::vec2(1e30f);
        piece.max = glm::vec2(-1e30f);
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            glm::vec3 c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + std::size_t(k)]], 1.0f));
            // Only the surface seen from above holds anything up.
            if (std::abs(glm::cross(c[1] - c[0], c[2] - c[0]).y) < 1e-6f) continue;
            for (const glm::vec3& p : c) {
                piece.corners.push_back(p);
                piece.min = glm::min(piece.min, glm::vec2(p.x, p.z));
                piece.max = glm::max(piece.max, glm::vec2(p.x, p.z));
            }
        }
        if (!piece.corners.empty()) pieces_.push_back(std::move(piece));
    }
}

float TerrainProbe::HeightAt(float x, float z) const {
    float best = 0.0f;
    for (const Piece& piece : pieces_) {
        if (x < piece.min.x || x > piece.max.x || z < piece.min.y || z > piece.max.y) continue;
        for (std::size_t i = 0; i + 2 < piece.corners.size(); i += 3) {
            const glm::vec3 &a = piece.corners[i], &b = piece.corners[i + 1], &c = piece.corners[i + 2];
            // Barycentric weights of (x, z) in the triangle seen from above.
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
            best = std::max(best, u * a.y + v * b.y + (1.0f - u - v) * c.y);
        }
    }
    return best;
}

}  // namespace game
