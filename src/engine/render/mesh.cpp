/*
 * Gives each newly built or copied mesh its identity and works out the data that follows from its
 * arrays: bounds, normals and default attributes. Code that edits the public arrays directly
 * finishes with MarkChanged, which refreshes the bounds before raising the version. The
 * Recalculate methods and FillDefaults leave the version alone, so MarkChanged belongs after them.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace tw {

namespace {
std::uint64_t NextMeshId() {
    // Relaxed order is enough because only the uniqueness of the number matters; counting starts
    // at 1.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Bounds Bounds::Transformed(const glm::mat4& transform) const {
    Bounds out;
    if (Empty()) return out;
    // Centre/extent form: the world extent is |M| * extent, cheaper than eight corners.
    glm::vec3 c = Centre();
    glm::vec3 e = Size() * 0.5f;
    glm::vec3 wc = glm::vec3(transform * glm::vec4(c, 1.0f));
    // The 3x3 part drops the translation, which has already moved the centre. Extents (1, 2, 3)
    // turned 90 degrees about Y become (3, 2, 1).
    glm::mat3 m(transform);
    glm::vec3 we = glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
    out.min = wc - we;
    out.max = wc + we;
    return out;
}

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      colours(other.colours),
      uvs(other.uvs),
      indices(other.indices),
      bounds(other.bounds),
      id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    colours = other.colours;
    uvs = other.uvs;
    indices = other.indices;
    bounds = other.bounds;
    // The target keeps its own id, so the version is what shows that its content changed.
    ++version_;
    return *this;
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Add(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weights each face by its area.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices used by no valid triangle, or only by ones without area, have a zero sum and
        // get +Y instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::FillDefaults() {
    std::size_t n = positions.size();
    if (normals.size() != n) RecalculateNormals();
    if (colours.size() != n) colours.resize(n, glm::vec4(1.0f));
    if (uvs.size() != n) uvs.resize(n, glm::vec2(0.0f));
}

}  // namespace tw
