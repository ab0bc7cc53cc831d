// Mesh: triangle geometry in model space, shared read-only between draw items.
//
// Coordinates follow the engine's world: +X right, +Y up, +Z forward (a left-handed view of the world,
// as the camera sees it). A triangle (a, b, c) faces the side that cross(b - a, c - a) points to; the
// backend culls the other side. Every mesh has an id unique in the process and a version that grows on
// each change, so a backend can keep GPU buffers per id and upload again only when the version moves.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace tw {

// Axis-aligned box; an empty box has min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    // True when nothing was added yet.
    bool Empty() const { return min.x > max.x; }
    // Grows the box to hold `p`.
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Grows the box to hold `other` (an empty `other` changes nothing).
    void Add(const Bounds& other) {
        if (other.Empty()) return;
        Add(other.min);
        Add(other.max);
    }
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    // The world box holding this box after `transform` (the eight corners transformed).
    Bounds Transformed(const glm::mat4& transform) const;
};

class Mesh {
public:
    // A new, empty mesh with a fresh id.
    Mesh();
    // A copy of the geometry under a fresh id (a copy is a different mesh to a GPU cache).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    // Per-vertex arrays; `normals`, `colours` and `uvs` are either empty or as long as `positions`
    // (an empty `colours` reads as white, an empty `uvs` as (0, 0)).
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<glm::vec2> uvs;
    // Three indices per triangle into the vertex arrays.
    std::vector<std::uint32_t> indices;
    // Local bounds of `positions`; kept by RecalculateBounds (the primitives and the builder call it).
    Bounds bounds;

    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Call after editing the arrays: recomputes the bounds and bumps the version.
    void MarkChanged();
    // Recomputes `bounds` from `positions`.
    void RecalculateBounds();
    // Replaces `normals` by area-weighted vertex normals of the triangles (shared vertices are smoothed).
    void RecalculateNormals();
    // Fills missing per-vertex arrays with their defaults so all arrays have the vertex count.
    void FillDefaults();

private:
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

using MeshRef = std::shared_ptr<const Mesh>;

// Wraps a finished mesh for sharing.
inline MeshRef ShareMesh(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace tw
