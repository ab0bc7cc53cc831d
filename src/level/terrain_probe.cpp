/*
 * Answers height queries from a flat list of world-space triangles sorted into square ground
 * cells. Build has to run before HeightAt can find anything: Gather appends the triangles of both
 * sources, then Index files each under the cells its bounding box touches. Index walks the entire
 * list, so it runs once, after both gathers. A query then looks only into the cell that holds its
 * point.
 */
#include "level/terrain_probe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "level/level_layout.h"

namespace game {

namespace {

constexpr float kCell = 32.0f;

// Puts x in the upper 32 bits and z in the lower. Without the unsigned step a negative z would
// extend its sign into the half that holds x.
std::int64_t CellOf(int x, int z) {
    return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(z));
}

// Rounding down puts -5 in cell -1; truncation would put it in cell 0 together with 5.
int CellIndex(float v) {
    return int(std::floor(v / kCell));
}

}  // namespace

void TerrainProbe::Build(const tw::GameObject* level, const tw::GameObject* surroundings) {
    corners_.clear();
    cells_.clear();
    built_ = true;
    if (tw::GameObject* landscape = level_layout::Find(level, level_layout::Role::Landscape))
        Gather(*landscape);
    if (surroundings) Gather(*surroundings);
    Index();
}

void TerrainProbe::Gather(const tw::GameObject& root) {
    for (tw::MeshRenderer* r : root.GetComponentsInChildren<tw::MeshRenderer>(false)) {
        // Woods are trees, not ground: a view may pass over their tops.
        if (!r->mesh || r->gameObject()->name == "wood") continue;
        const tw::Mesh& mesh = *r->mesh;
        const glm::mat4& m = r->gameObject()->transform()->localToWorldMatrix();
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            glm::vec3 c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + std::size_t(k)]], 1.0f));
            // Only the surface seen from above holds anything up.
            if (std::abs(glm::cross(c[1] - c[0], c[2] - c[0]).y) < 1e-6f) continue;
            corners_.insert(corners_.end(), c, c + 3);
        }
    }
}

void TerrainProbe::Index() {
    for (std::size_t i = 0; i + 2 < corners_.size(); i += 3) {
        const glm::vec3 &a = corners_[i], &b = corners_[i + 1], &c = corners_[i + 2];
        const int x0 = CellIndex(std::min({a.x, b.x, c.x})), x1 = CellIndex(std::max({a.x, b.x, c.x}));
        const int z0 = CellIndex(std::min({a.z, b.z, c.z})), z1 = CellIndex(std::max({a.z, b.z, c.z}));
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) cells_[CellOf(x, z)].push_back(std::uint32_t(i / 3));
    }
}

float TerrainProbe::HeightAt(float x, float z) const {
    // Starting from 0 means that a surface below the plain also reads as 0.
    float best = 0.0f;
    const auto cell = cells_.find(CellOf(CellIndex(x), CellIndex(z)));
    if (cell == cells_.end()) return best;
    for (std::uint32_t t : cell->second) {
        const glm::vec3 &a = corners_[3 * t], &b = corners_[3 * t + 1], &c = corners_[3 * t + 2];
        // Barycentric weights of (x, z) in the triangle seen from above.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // Up to its sign, d is the quantity Gather tests, so triangles seen edge-on, which would
        // divide by zero here, are already left out.
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        best = std::max(best, u * a.y + v * b.y + (1.0f - u - v) * c.y);
    }
    return best;
}

}  // namespace game
