/*
 * Thins a mesh by sorting its vertices into a cubic grid and moving each to the mean position of
 * its cell. One pass gathers the means, and a second rebuilds the triangles that survive. Corners
 * in one cell share a position, so neighbouring triangles still meet. The cell size must be above
 * zero, and the output lists must not be the input ones, as they are cleared first.
 */
#include "app/desktop/gl_simplify.h"

#include <cmath>
#include <glm/glm.hpp>
#include <unordered_map>

namespace app::desktop {
using namespace tw;

namespace {

glm::vec3 PositionOf(const GlVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// 21 bits per axis: cells from -2^20 to 2^20 - 1, far beyond any level at a metre a cell.
std::uint64_t CellKey(glm::vec3 p, float cell) {
    auto axis = [cell](float v) {
        // floor keeps cells on both sides of zero the same size: with 1.2 cells, -0.5 falls in
        // cell -1 (stored as 1048575) and 3.0 in cell 2 (1048578).
        const auto i = static_cast<std::int64_t>(std::floor(v / cell)) + (1 << 20);
        return static_cast<std::uint64_t>(i) & 0x1fffffu;
    };
    return axis(p.x) | (axis(p.y) << 21) | (axis(p.z) << 42);
}

}  // namespace

void SimplifyByClustering(const std::vector<GlVertex>& vertices, const std::vector<std::uint32_t>& indices,
                          float cell, std::vector<GlVertex>& outVertices,
                          std::vector<std::uint32_t>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    struct Cluster {
        glm::dvec3 sum{0.0};
        int count = 0;
    };
    std::unordered_map<std::uint64_t, Cluster> clusters;
    std::vector<std::uint64_t> keys(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 p = PositionOf(vertices[i]);
        keys[i] = CellKey(p, cell);
        Cluster& c = clusters[keys[i]];
        c.sum += glm::dvec3(p);
        ++c.count;
    }
    auto moved = [&](std::uint32_t i) {
        const Cluster& c = clusters[keys[i]];
        return glm::vec3(c.sum / static_cast<double>(c.count));
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // With two corners in one cell the triangle shrinks to a line or a point.
        if (keys[a] == keys[b] || keys[b] == keys[c] || keys[a] == keys[c]) continue;
        const glm::vec3 pa = moved(a), pb = moved(b), pc = moved(c);
        const glm::vec3 before = glm::cross(PositionOf(vertices[b]) - PositionOf(vertices[a]),
                                            PositionOf(vertices[c]) - PositionOf(vertices[a]));
        const glm::vec3 after = glm::cross(pb - pa, pc - pa);
        // Moving the corners can turn a triangle over or flatten it; a dot product of zero or less
        // drops both.
        if (glm::dot(before, after) <= 0.0f) continue;
        for (auto [index, p] : {std::pair{a, pa}, std::pair{b, pb}, std::pair{c, pc}}) {
            // The copy keeps this corner's own normal, colour and uv; only the position changes.
            GlVertex v = vertices[index];
            v.position[0] = p.x;
            v.position[1] = p.y;
            v.position[2] = p.z;
            outIndices.push_back(static_cast<std::uint32_t>(outVertices.size()));
            outVertices.push_back(v);
        }
    }
}

}  // namespace app::desktop
