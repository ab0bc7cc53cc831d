/*
 * Checks generated meshes for sound geometry: outward winding, no empty triangles, matching vertex
 * arrays and correct bounds. The helpers recompute face normals from the positions and indices, so
 * they test the winding itself and not the stored normals. They serve the primitives first and
 * then the meshes that MeshBuilder joins from transformed parts. Versions and box transforms are
 * covered in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"

namespace {

// Every triangle of a closed shape centred on the origin faces away from the centre.
int InwardFaces(const tw::Mesh& m) {
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction to judge, so it is left to EmptyFaces instead
        // of being counted as inward.
        if (glm::length(n) < 1e-9f) continue;
        // The vector from the origin to the triangle's middle stands for outwards. That holds only
        // while the origin lies inside the shape, so shapes built elsewhere must be shifted first.
        if (glm::dot(n, (a + b + c) / 3.0f) <= 0.0f) ++inward;
    }
    return inward;
}

// Triangles with no area: drawn for nothing.
int EmptyFaces(const tw::Mesh& m) {
    int empty = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) ++empty;
    }
    return empty;
}

void ExpectConsistent(const tw::Mesh& m) {
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.colours.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    // Indices are checked against the vertex count because the face helpers use them without a
    // range check. A failed ASSERT leaves this helper only, and the calling test goes on.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

TEST(Primitives, ClosedShapesFaceOutwardsAndFitTheUnitBox) {
    struct Case {
        const char* name;
        std::function<tw::Mesh()> make;
    };
    const Case cases[] = {{"cube", [] { return tw::MakeCube(); }},
                          {"sphere", [] { return tw::MakeSphere(12, 8); }},
                          {"cylinder", [] { return tw::MakeCylinder(10); }},
                          {"cone", [] { return tw::MakeCone(7); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw::Mesh m = c.make();
        ExpectConsistent(m);
        EXPECT_EQ(InwardFaces(m), 0);
        EXPECT_EQ(EmptyFaces(m), 0);
        EXPECT_NEAR(m.bounds.min.y, -0.5f, 1e-5f);
        EXPECT_NEAR(m.bounds.max.y, 0.5f, 1e-5f);
        EXPECT_LE(m.bounds.max.x, 0.5f + 1e-5f);
    }
}

TEST(Primitives, PlaneFacesUpAndQuadFacesMinusZ) {
    auto faceNormal = [](const tw::Mesh& m) {
        glm::vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
        return glm::normalize(glm::cross(b - a, c - a));
    };
    tw::Mesh plane = tw::MakePlane(10, 4, 3);
    ExpectConsistent(plane);
    // Three divisions a side make 9 cells of two triangles each, hence 18.
    EXPECT_EQ(plane.TriangleCount(), 18u);
    EXPECT_NEAR(faceNormal(plane).y, 1.0f, 1e-5f);
    EXPECT_NEAR(plane.bounds.Size().x, 10.0f, 1e-5f);
    EXPECT_NEAR(plane.bounds.Size().z, 4.0f, 1e-5f);
    tw::Mesh quad = tw::MakeQuad();
    ExpectConsistent(quad);
    EXPECT_NEAR(faceNormal(quad).z, -1.0f, 1e-5f);
}

TEST(Mesh, CopiesAreNewMeshesAndChangesMoveTheVersion) {
    tw::Mesh a = tw::MakeCube();
    tw::Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    std::uint32_t v = b.Version();
    b.positions[0] = glm::vec3(5.0f);
    // Writing to positions directly updates nothing else. MarkChanged is what raises the version
    // and recomputes the bounds, so it must follow such an edit.
    b.MarkChanged();
    EXPECT_GT(b.Version(), v);
    EXPECT_FLOAT_EQ(b.bounds.max.x, 5.0f);
}

TEST(Bounds, TransformedBoxHoldsTheTurnedCorners) {
    tw::Bounds box;
    box.Add(glm::vec3(-1, -1, -1));
    box.Add(glm::vec3(1, 1, 1));
    // The box is turned first and moved second. Its corners lie √2 from the Y axis, so 45 degrees
    // brings them to 10 + √2 in x, while the height stays the same.
    glm::mat4 m =
        glm::rotate(glm::translate(glm::mat4(1), {10, 0, 0}), glm::radians(45.0f), glm::vec3(0, 1, 0));
    tw::Bounds w = box.Transformed(m);
    EXPECT_NEAR(w.max.x, 10.0f + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(w.min.z, -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(w.max.y, 1.0f, 1e-5f);
    // An empty box has no corners to transform and has to stay empty instead of becoming a real
    // box somewhere.
    EXPECT_TRUE(tw::Bounds{}.Transformed(m).Empty());
}

TEST(MeshBuilder, PartsKeepTheirColoursAndMirroredPartsStillFaceOutwards) {
    tw::MeshBuilder b;
    b.Box({2, 0, 0}, {1, 1, 1}, glm::vec4(1, 0, 0, 1));
    // The cube is moved to x = 2 first and mirrored second, so it ends between -2.5 and -1.5.
    // Mirroring reverses the winding of its triangles, and Append must turn them back or the part
    // would face inwards.
    b.Append(tw::MakeCube(), glm::translate(glm::scale(glm::mat4(1), {-1, 1, 1}), {2, 0, 0}),
             glm::vec4(0, 0, 1, 1));
    tw::Mesh m = b.Build();
    ExpectConsistent(m);
    EXPECT_EQ(b.VertexCount(), 0u) << "Build leaves the builder empty";
    EXPECT_NEAR(m.bounds.min.x, -2.5f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.x, 2.5f, 1e-5f);
    // Each cube faces away from its own centre, the mirrored one included.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], bb = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        glm::vec3 centre(a.x > 0 ? 2.0f : -2.0f, 0, 0);
        EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f - centre), 0.0f);
    }
    // Vertices are stored in the order the parts were added, so the first belongs to the red box
    // and the last to the blue cube.
    EXPECT_EQ(m.colours.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.colours.back(), glm::vec4(0, 0, 1, 1));
}

TEST(MeshBuilder, CylinderRunsBetweenItsEnds) {
    tw::MeshBuilder b;
    b.Cylinder({0, 0, 0}, {0, 0, 4}, 0.5f, glm::vec4(1));
    tw::Mesh m = b.Build();
    EXPECT_EQ(InwardFaces([&] {
                  tw::Mesh c = m;
                  // The cylinder runs from z = 0 to 4. Moving a copy back by 2 centres it on the
                  // origin, as InwardFaces requires.
                  for (auto& p : c.positions) p.z -= 2.0f;
                  return c;
              }()),
              0);
    EXPECT_NEAR(m.bounds.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.z, 4.0f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.x, 0.5f, 1e-3f);
}

}  // namespace
