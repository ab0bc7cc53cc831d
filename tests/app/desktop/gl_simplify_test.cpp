/*
 * Checks mesh simplification by clustering without a GL context. Meshes from the builder are
 * flattened into vertex and index lists, simplified with a given cell size, and the result is
 * compared with the input by position, triangle count and facing. Positions are read through the
 * indices, so the checks do not depend on how output vertices are numbered.
 */
#include "app/desktop/gl_simplify.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace {

using app::desktop::GlVertex;

glm::vec3 At(const GlVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

struct Lists {
    std::vector<GlVertex> vertices;
    std::vector<std::uint32_t> indices;
};

Lists Of(const tw::Mesh& mesh) {
    Lists l;
    app::desktop::AppendMeshVertices(mesh, nullptr, l.vertices, l.indices);
    return l;
}

Lists Simplified(const Lists& in, float cell) {
    Lists out;
    app::desktop::SimplifyByClustering(in.vertices, in.indices, cell, out.vertices, out.indices);
    return out;
}

// `t` is the position in `indices` of a triangle's first corner, so a multiple of 3. The cross
// product is left unnormalised: its length is twice the area, zero for a collapsed triangle.
glm::vec3 FaceNormal(const Lists& l, std::size_t t) {
    return glm::cross(At(l.vertices[l.indices[t + 1]]) - At(l.vertices[l.indices[t]]),
                      At(l.vertices[l.indices[t + 2]]) - At(l.vertices[l.indices[t]]));
}

TEST(SimplifyByClustering, KeepsWhatIsLargerThanACellAndDropsWhatIsSmaller) {
    tw::MeshBuilder b;
    b.Box({0.6f, 5.6f, 0.6f}, {10, 10, 10}, glm::vec4(1));  // corners alone in their cells
    const Lists big = Of(b.Build());
    const Lists kept = Simplified(big, 1.0f);
    ASSERT_EQ(kept.indices.size(), big.indices.size());
    // Comparing corner k with corner k also requires the triangles to keep their order and
    // winding.
    for (std::size_t k = 0; k < kept.indices.size(); ++k)
        EXPECT_LT(glm::length(At(kept.vertices[kept.indices[k]]) - At(big.vertices[big.indices[k]])), 1e-4f);

    // The builder is reused: this passes only if Build() left it empty, as the big box's triangles
    // would survive.
    b.Box({0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, glm::vec4(1));  // a sleeper's size, in one cell
    EXPECT_TRUE(Simplified(Of(b.Build()), 1.0f).indices.empty());
}

TEST(SimplifyByClustering, FewerTrianglesFacingAsBeforeWithCornersStillShared) {
    tw::MeshBuilder b;
    // Cones step 1.7 along x, less than the 2.5 cell, so neighbours can share cells.
    for (int i = 0; i < 12; ++i)
        b.Cone({i * 1.7f, 0, 0.3f * i}, {i * 1.7f, 6.0f, 0.3f * i}, 1.3f, glm::vec4(1), 8, false);
    b.Sphere({3, 8, 2}, {5, 4, 5}, glm::vec4(1), 10, 6);
    const Lists in = Of(b.Build());
    const Lists out = Simplified(in, 2.5f);
    EXPECT_LT(out.indices.size(), in.indices.size() * 3 / 4);
    // Without this, an empty result would pass the loops below unchecked.
    EXPECT_FALSE(out.indices.empty());
    // No triangle turned over: each still faces the way its corners' normals say.
    for (std::size_t t = 0; t < out.indices.size(); t += 3) {
        const glm::vec3 n = FaceNormal(out, t);
        // Only the first corner's normal is compared.
        const glm::vec3 before(out.vertices[out.indices[t]].normal[0], out.vertices[out.indices[t]].normal[1],
                               out.vertices[out.indices[t]].normal[2]);
        EXPECT_GT(glm::length(n), 0.0f);
        EXPECT_GT(glm::dot(n, before), 0.0f);
    }
    // Corners that were one point before are one point after, so surfaces stay closed: two output corners
    // are either on the same point or clearly apart.
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        for (std::size_t j = i + 1; j < out.vertices.size(); ++j) {
            const float d = glm::length(At(out.vertices[i]) - At(out.vertices[j]));
            EXPECT_TRUE(d < 1e-5f || d > 1e-3f) << "two corners almost but not quite together";
        }
}

}  // namespace
