/*
 * Checks the geometry under the physics world: how a shape is placed in the world, whether two
 * shapes overlap and where a ray enters one. A local ShapeDesc goes through ResolveShape with a
 * pose and a scale, and the resulting WorldShape is what ShapesOverlap, ComputeAabb and RayShape
 * work on. Most cases are placed just either side of a limit worked out by hand, while box against
 * box is also compared with a separate, slower test on random poses.
 */
#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tw;
using namespace tw::physics_detail;

// The type is not set, so this relies on a box being the default of ShapeDesc.
WorldShape Box(glm::vec3 centre, glm::vec3 half, glm::quat rot = glm::quat(1, 0, 0, 0)) {
    ShapeDesc d;
    d.halfExtents = half;
    return ResolveShape(d, centre, rot, glm::vec3(1.0f));
}

WorldShape Sphere(glm::vec3 centre, float radius) {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    return ResolveShape(d, centre, glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
}

// The axis may have any length except zero, which normalize cannot handle.
glm::quat AxisAngle(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// An independent separating-axis reference: projects both boxes on all 15 axes built explicitly.
bool ReferenceBoxesOverlap(const WorldShape& a, const WorldShape& b) {
    std::vector<glm::vec3> axes;
    for (int i = 0; i < 3; ++i) axes.push_back(a.axes[i]);
    for (int i = 0; i < 3; ++i) axes.push_back(b.axes[i]);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(a.axes[i], b.axes[j]);
            // Parallel edges give a cross product near zero, which has no direction to normalise.
            // Skipping it loses nothing, because the face axes already cover that case.
            if (glm::dot(c, c) > 1e-8f) axes.push_back(glm::normalize(c));
        }
    }
    auto radius = [](const WorldShape& s, glm::vec3 axis) {
        float r = 0;
        // Half the length of the box's shadow on the axis. A unit cube yawed by 45 degrees gives
        // 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i) r += s.half[i] * std::fabs(glm::dot(s.axes[i], axis));
        return r;
    };
    for (const glm::vec3& axis : axes) {
        // One axis with a gap is enough to separate the boxes. The comparison is strict, so boxes
        // that just touch count as overlapping.
        if (std::fabs(glm::dot(b.centre - a.centre, axis)) > radius(a, axis) + radius(b, axis)) return false;
    }
    return true;
}

TEST(Shapes, RotatedBoxCasesSeparateOnlyWhereTheGeometryDoes) {
    const WorldShape unit = Box({0, 0, 0}, {1, 1, 1});
    const glm::quat yaw45 = AxisAngle(45, {0, 1, 0});
    struct Case {
        const char* name;
        WorldShape other;
        bool overlap;
    };
    // Along x the first diamond starts at 2.45 - 1.414 = 1.036, beyond the face at 1, and the
    // second at 0.936. Along the diagonal the limit is 1.414 + 1 = 2.414: centres at (2.3, 2.3)
    // are 3.253 apart and separate, those at (1.6, 1.6) are 2.263 apart and overlap.
    const Case cases[] = {
        // A diamond's tip reaches sqrt(2) ~ 1.414 from its centre along x.
        {"diamond tip short of the face", Box({2.45f, 0, 0}, {1, 1, 1}, yaw45), false},
        {"diamond tip through the face", Box({2.35f, 0, 0}, {1, 1, 1}, yaw45), true},
        // Beside the cube's corner: world bounds overlap, the diamond's own face separates them.
        {"diamond beside a corner", Box({2.3f, 0, 2.3f}, {1, 1, 1}, yaw45), false},
        {"diamond into a corner", Box({1.6f, 0, 1.6f}, {1, 1, 1}, yaw45), true},
        {"touching faces count", Box({2.0f, 0, 0}, {1, 1, 1}), true},
        {"long thin rotated rod across", Box({0, 0, 0}, {5, 0.05f, 0.05f}, AxisAngle(30, {1, 1, 0})), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapesOverlap(unit, c.other), c.overlap) << c.name;
        // The result must not depend on which box comes first, although each box brings its own
        // axes to the test.
        EXPECT_EQ(ShapesOverlap(c.other, unit), c.overlap) << c.name << " (swapped)";
    }
}

TEST(Shapes, BoxBoxAgreesWithReferenceOnRandomPoses) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), ext(0.1f, 2), ang(-180, 180), axis(-1, 1);
    int overlaps = 0;
    for (int i = 0; i < 20000; ++i) {
        auto randomBox = [&] {
            glm::vec3 ax(axis(rng), axis(rng), axis(rng));
            // A nearly zero axis would not normalise reliably, so it is replaced by a fixed one.
            if (glm::dot(ax, ax) < 1e-3f) ax = {0, 1, 0};
            return Box({pos(rng), pos(rng), pos(rng)}, {ext(rng), ext(rng), ext(rng)},
                       AxisAngle(ang(rng), ax));
        };
        const WorldShape a = randomBox();
        const WorldShape b = randomBox();
        const bool expected = ReferenceBoxesOverlap(a, b);
        overlaps += expected;
        ASSERT_EQ(ShapesOverlap(a, b), expected) << "case " << i;
    }
    // Agreement would mean little if nearly all pairs gave the same answer, so both outcomes must
    // make up at least a tenth of the 20000 cases.
    EXPECT_GT(overlaps, 2000);
    EXPECT_LT(overlaps, 18000);
}

TEST(Shapes, SphereAgainstRotatedBoxUsesTheNearestPoint) {
    const WorldShape diamond = Box({0, 0, 0}, {1, 1, 1}, AxisAngle(45, {0, 1, 0}));
    // Along x the diamond reaches 1.414; along its own face normal (x+z)/sqrt2 only 1.
    EXPECT_TRUE(ShapesOverlap(Sphere({1.9f, 0, 0}, 0.5f), diamond));
    // The sphere's near side is at 1.95 - 0.5 = 1.45, past the tip at 1.414; from 1.9 it is at 1.4
    // and overlaps.
    EXPECT_FALSE(ShapesOverlap(Sphere({1.95f, 0, 0}, 0.5f), diamond));
    const glm::vec3 faceNormal = glm::normalize(glm::vec3(1, 0, 1));
    // Along the face normal the limit is 1 + 0.5 = 1.5, so 1.49 and 1.51 lie just either side of
    // it.
    EXPECT_TRUE(ShapesOverlap(diamond, Sphere(faceNormal * 1.49f, 0.5f)));
    EXPECT_FALSE(ShapesOverlap(diamond, Sphere(faceNormal * 1.51f, 0.5f)));
    EXPECT_TRUE(ShapesOverlap(Sphere({0, 0, 0}, 0.1f), diamond));  // wholly inside
    EXPECT_TRUE(ShapesOverlap(Sphere({0, 0, 0}, 1), Sphere({1.99f, 0, 0}, 1)));
    EXPECT_FALSE(ShapesOverlap(Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1)));
}

TEST(Shapes, ScaleStretchesBoxesPerAxisAndSpheresByTheLargestComponent) {
    ShapeDesc box;
    box.centre = {1, 0, 0};
    box.halfExtents = {1, 1, 1};
    // Scale comes before rotation. The other way round the centre offset would be turned to (0, 1,
    // 0) and then stretched by 3, putting the centre at y = 3 instead of 2.
    const WorldShape b = ResolveShape(box, {10, 0, 0}, AxisAngle(90, {0, 0, 1}), {2, 3, -4});
    const Aabb bb = ComputeAabb(b);
    // Centre offset (1,0,0) scaled to (2,0,0), then turned onto +y.
    EXPECT_NEAR(b.centre.x, 10, 1e-5f);
    EXPECT_NEAR(b.centre.y, 2, 1e-5f);
    EXPECT_NEAR(bb.max.x - bb.min.x, 6, 1e-4f);  // local y (3) now along world x
    EXPECT_NEAR(bb.max.y - bb.min.y, 4, 1e-4f);
    EXPECT_NEAR(bb.max.z - bb.min.z, 8, 1e-4f);  // negative scale mirrors, extent stays positive

    ShapeDesc sphere;
    sphere.type = ShapeType::Sphere;
    sphere.radius = 0.5f;
    // The largest component is taken by magnitude: |-3| * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(ResolveShape(sphere, {}, glm::quat(1, 0, 0, 0), {1, -3, 2}).radius, 1.5f);

    ShapeDesc flat;
    flat.type = ShapeType::FlatBox;
    flat.halfExtents = {2, 1, 50};  // z ignored: a flat box keeps its fixed thickness
    const WorldShape f = ResolveShape(flat, {}, glm::quat(1, 0, 0, 0), {1, 1, 10});
    // Neither the half extent of 50 nor the z scale of 10 gets through to the thickness.
    EXPECT_FLOAT_EQ(f.half.z, kFlatBoxHalfThickness);
    EXPECT_FLOAT_EQ(f.half.x, 2);
}

TEST(Shapes, RaysEnterFromOutsideWithTheFaceNormal) {
    const WorldShape diamond = Box({0, 0, 0}, {1, 1, 1}, AxisAngle(45, {0, 1, 0}));
    ShapeRayHit hit;
    ASSERT_TRUE(RayShape({{-5, 0, 0}, {1, 0, 0}, 100}, diamond, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-5f);
    // The tip is an edge: either adjoining face normal is a fair answer; both point back and sideways.
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-5f);

    ASSERT_TRUE(RayShape({{0, 5, 0}, {0, -1, 0}, 100}, diamond, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);

    // The tip is 5 - 1.414 = 3.586 away, so a limit of 3 ends the ray before it.
    EXPECT_FALSE(RayShape({{-5, 0, 0}, {1, 0, 0}, 3}, diamond, hit)) << "beyond maxDistance";
    EXPECT_FALSE(RayShape({{-5, 0, 0}, {-1, 0, 0}, 100}, diamond, hit)) << "behind the origin";
    EXPECT_FALSE(RayShape({{0, 0, 0}, {1, 0, 0}, 100}, diamond, hit)) << "starts inside";
    // The ray has no y component, so only its height of 1.01 against the half extent of 1 can rule
    // out a hit.
    EXPECT_FALSE(RayShape({{-5, 1.01f, 0}, {1, 0, 0}, 100}, diamond, hit)) << "parallel, above the top";

    const WorldShape ball = Sphere({0, 0, 10}, 2);
    ASSERT_TRUE(RayShape({{0, 0, 0}, {0, 0, 1}, kInfiniteDistance}, ball, hit));
    // The near side of the ball is at 10 - 2 = 8, and the normal there points back at the origin.
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    EXPECT_FALSE(RayShape({{0, 0, 10}, {0, 0, 1}, kInfiniteDistance}, ball, hit)) << "starts inside";
    EXPECT_FALSE(RayShape({{0, 2.01f, 0}, {0, 0, 1}, kInfiniteDistance}, ball, hit)) << "passes beside";
}

}  // namespace
