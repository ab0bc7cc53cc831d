// The drawn solids of a level for tests: world-space triangles in a grid over the ground plane, asked
// whether a point is enclosed by a solid and whether a sight line passes through one.
//
// "Enclosed" is read from the meshes themselves: looking straight up from a point, the first surface met
// faces up (its front is outward, away from the point) only when the point is inside that solid.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace worldtest {

class Solids {
public:
    void Add(const tw::MeshRenderer& r) {
        if (!r.mesh) return;
        const glm::mat4 m = r.transform()->localToWorldMatrix();
        const tw::Mesh& mesh = *r.mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k)
                t.p[k] = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + k]], 1));
            const glm::vec3 n = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
            if (glm::dot(n, n) < 1e-12f) continue;
            // Upright faces are never met looking straight up, but they do stand in a line of sight.
            t.upright = std::abs(n.y) < 1e-6f;
            t.facesUp = n.y > 0.0f;
            t.owner = r.gameObject()->name;
            const std::size_t index = triangles_.size();
            triangles_.push_back(t);
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const glm::vec3& p : t.p) {
                lo = glm::min(lo, glm::vec2(p.x, p.z));
                hi = glm::max(hi, glm::vec2(p.x, p.z));
            }
            for (int x = Cell(lo.x); x <= Cell(hi.x); ++x)
                for (int z = Cell(lo.y); z <= Cell(hi.y); ++z) cells_[Key(x, z)].push_back(index);
        }
    }

    // The name of the object whose solid encloses `p`, or "" when none does.
    std::string Enclosing(glm::vec3 p) const {
        auto it = cells_.find(Key(Cell(p.x), Cell(p.z)));
        if (it == cells_.end()) return "";
        float nearest = 1e30f;
        const Triangle* first = nullptr;
        for (std::size_t index : it->second) {
            const Triangle& t = triangles_[index];
            float y = 0;
            if (t.upright || !HeightAt(t, p, y) || y <= p.y || y >= nearest) continue;
            nearest = y;
            first = &t;
        }
        return first && first->facesUp ? first->owner : "";
    }

    // The name of an object whose solid the segment from a to b passes through, or "".
    std::string Blocking(glm::vec3 a, glm::vec3 b) const {
        std::set<std::size_t> seen;
        const float length = glm::length(b - a);
        for (float t = 0.0f; t <= length; t += kCell * 0.5f) {
            const glm::vec3 p = a + (b - a) * (t / length);
            auto it = cells_.find(Key(Cell(p.x), Cell(p.z)));
            if (it == cells_.end()) continue;
            for (std::size_t index : it->second)
                if (seen.insert(index).second && Crosses(triangles_[index], a, b))
                    return triangles_[index].owner;
        }
        return "";
    }

private:
    struct Triangle {
        glm::vec3 p[3];
        bool facesUp = false;
        bool upright = false;
        std::string owner;
    };
    static constexpr float kCell = 8.0f;
    static int Cell(float v) { return int(std::floor(v / kCell)); }
    static std::int64_t Key(int x, int z) { return (std::int64_t(x) << 32) ^ std::uint32_t(z); }

    // The height of the triangle's plane over p, when p lies within its outline seen from above.
    static bool HeightAt(const Triangle& t, glm::vec3 p, float& y) {
        const glm::vec2 a(t.p[0].x, t.p[0].z), b(t.p[1].x, t.p[1].z), c(t.p[2].x, t.p[2].z), q(p.x, p.z);
        const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-9f) return false;
        const float u = ((b.y - c.y) * (q.x - c.x) + (c.x - b.x) * (q.y - c.y)) / d;
        const float v = ((c.y - a.y) * (q.x - c.x) + (a.x - c.x) * (q.y - c.y)) / d;
        const float w = 1.0f - u - v;
        if (u < 0 || v < 0 || w < 0) return false;
        y = u * t.p[0].y + v * t.p[1].y + w * t.p[2].y;
        return true;
    }

    // Whether the segment a-b meets the triangle (Moller-Trumbore).
    static bool Crosses(const Triangle& t, glm::vec3 a, glm::vec3 b) {
        const glm::vec3 d = b - a, e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0], h = glm::cross(d, e2);
        const float det = glm::dot(e1, h);
        if (std::abs(det) < 1e-9f) return false;
        const glm::vec3 s = a - t.p[0];
        const float u = glm::dot(s, h) / det;
        if (u < 0 || u > 1) return false;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) / det;
        if (v < 0 || u + v > 1) return false;
        const float k = glm::dot(e2, q) / det;
        return k > 0 && k < 1;
    }

    std::vector<Triangle> triangles_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

}  // namespace worldtest
