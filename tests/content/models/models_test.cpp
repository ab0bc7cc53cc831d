/*
 * Checks the generated railway meshes by their geometry. A table pairs each model with a factory
 * and two flags, and the first test walks it for mesh integrity and tile limits. The other tests
 * build chosen meshes and compare their bounds and vertices with the shared constants for tile
 * pitch, rail height, gauge and vehicle length, so that pieces from separate functions fit
 * together. Tests hand no results to one another: meshes are built afresh in each, and the table
 * is only read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"

namespace {

using game::kTilePitch;

// Holds a factory instead of a finished mesh, so a mesh is built inside the loop that checks it,
// under its own trace.
struct Model {
    const char* name;
    std::function<tw::Mesh()> make;
    bool tile;  // fills one grid tile, nothing outside it
    // Rows that leave this out get true. The barrier arm passes false, as its mesh is placed by a
    // pivot and y = 0 is not the ground for it.
    bool standsOnGround = true;
};

// Compared exactly with vertex colours further down, so a factory has to pass this value on
// unchanged for its body to count as red.
const glm::vec4 kRed(0.8f, 0.1f, 0.1f, 1.0f);

const std::vector<Model>& AllModels() {
    static const std::vector<Model> models = {
        {"straight", [] { return game::MakeStraightTrackMesh(); }, true},
        {"curve", [] { return game::MakeCurvedTrackMesh(); }, true},
        {"points right", [] { return game::MakePointsMesh(true); }, true},
        {"points left", [] { return game::MakePointsMesh(false); }, true},
        {"rail crossing", [] { return game::MakeRailCrossingMesh(); }, true},
        {"buffer stop", [] { return game::MakeBufferStopMesh(); }, true},
        {"level crossing", [] { return game::MakeLevelCrossingMesh(); }, true},
        {"barrier arm", [] { return game::MakeBarrierArmMesh(); }, false, false},
        {"station", [] { return game::MakeStationPlatformMesh(); }, true},
        {"ground", [] { return game::MakeGroundTileMesh(); }, true},
        {"road", [] { return game::MakeRoadTileMesh(); }, true},
        {"locomotive", [] { return game::MakeLocomotiveMesh(kRed); }, false},
        {"coach", [] { return game::MakePassengerWagonMesh(kRed); }, false},
        {"goods wagon", [] { return game::MakeCargoWagonMesh(kRed); }, false},
        {"conifer", [] { return game::MakeTreeMesh(0); }, false},
        {"broadleaf", [] { return game::MakeTreeMesh(1); }, false},
        {"house", [] { return game::MakeHouseMesh(); }, false},
    };
    return models;
}

// A failed ASSERT ends the whole test and leaves the later models unchecked, while a failed EXPECT
// on the bounds lets the loop go on to them.
TEST(RailwayModels, AreWellFormedAndTilesStayOnTheirTile) {
    for (const Model& m : AllModels()) {
        SCOPED_TRACE(m.name);
        tw::Mesh mesh = m.make();
        ASSERT_GT(mesh.TriangleCount(), 0u);
        ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.VertexCount());
        // A zero-length normal fails here, and so does one with a NaN part, because comparisons
        // with NaN are false.
        for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        if (m.standsOnGround) {
            EXPECT_GE(mesh.bounds.min.y, -1e-3f) << "nothing below the ground";
        }
        if (m.tile) {
            // Tiles are centred on the origin, so each side may reach half a pitch; the 1e-3 takes
            // up float rounding.
            EXPECT_GE(mesh.bounds.min.x, -kTilePitch / 2 - 1e-3f);
            EXPECT_LE(mesh.bounds.max.x, kTilePitch / 2 + 1e-3f);
            EXPECT_GE(mesh.bounds.min.z, -kTilePitch / 2 - 1e-3f);
            EXPECT_LE(mesh.bounds.max.z, kTilePitch / 2 + 1e-3f);
        }
    }
}

TEST(RailwayModels, TrackReachesTheTileEdgesItJoins) {
    // Straight: both Z edges with the rail tops at the shared height.
    tw::Mesh straight = game::MakeStraightTrackMesh();
    EXPECT_NEAR(straight.bounds.min.z, -kTilePitch / 2, 1e-3f);
    EXPECT_NEAR(straight.bounds.max.z, kTilePitch / 2, 1e-3f);
    // max.y is the highest vertex of the whole mesh, so this also says that nothing on the
    // straight rises above its rails.
    EXPECT_NEAR(straight.bounds.max.y, game::kRailTopHeight, 1e-3f);
    // Curve: the -Z and +X edges, and neither of the other two.
    tw::Mesh curve = game::MakeCurvedTrackMesh();
    EXPECT_NEAR(curve.bounds.min.z, -kTilePitch / 2, 1e-3f);
    EXPECT_NEAR(curve.bounds.max.x, kTilePitch / 2, 1e-3f);
    // The track's own width may carry the curve past the tile centre, so the limit on the two
    // unused sides is 2 units and not 0.
    EXPECT_LT(curve.bounds.max.z, 2.0f);
    EXPECT_GT(curve.bounds.min.x, -2.0f);
    // Rails meet the edge at the track's centre line: rail-top vertices on the -Z edge lie at +-gauge/2.
    for (const glm::vec3& p : curve.positions) {
        if (std::abs(p.z + kTilePitch / 2) < 1e-3f && std::abs(p.y - game::kRailTopHeight) < 1e-3f) {
            // The absolute value folds the left and right rail together, and 0.05 leaves room for
            // vertices on either side of the gauge line.
            EXPECT_NEAR(std::abs(p.x), game::kTrackGauge / 2, 0.05f);
        }
    }
    // Points diverge to the side they are asked for.
    EXPECT_NEAR(game::MakePointsMesh(true).bounds.max.x, kTilePitch / 2, 1e-3f);
    EXPECT_NEAR(game::MakePointsMesh(false).bounds.min.x, -kTilePitch / 2, 1e-3f);
}

TEST(RailwayModels, VehiclesStandOnTheRailsAndClearThePlatform) {
    struct Vehicle {
        const char* name;
        tw::Mesh mesh;
        float length;
    };
    // Each length is the constant that the mesh's z extent has to match, so a change to a constant
    // or to a model shows up here.
    Vehicle vehicles[] = {{"locomotive", game::MakeLocomotiveMesh(kRed), game::kLocomotiveLength},
                          {"coach", game::MakePassengerWagonMesh(kRed), game::kWagonLength},
                          {"goods wagon", game::MakeCargoWagonMesh(kRed), game::kWagonLength}};
    tw::Mesh platform = game::MakeStationPlatformMesh();
    for (const Vehicle& v : vehicles) {
        SCOPED_TRACE(v.name);
        EXPECT_NEAR(v.mesh.bounds.min.y, 0.0f, 1e-3f) << "wheels on the rail tops";
        EXPECT_NEAR(v.mesh.bounds.Size().z, v.length, 0.05f);
        EXPECT_NEAR(v.mesh.bounds.Centre().z, 0.0f, 0.05f);
        EXPECT_GT(v.mesh.bounds.max.y, 2.0f);
        // The meshes are compared in their own coordinates, as if the vehicle stood at x = 0 on
        // the platform's tile with the platform at greater x.
        EXPECT_LT(v.mesh.bounds.max.x, platform.bounds.min.x) << "the body clears the platform edge";
        // The body colour covers much of the surface, for a train to be told apart by colour.
        float red = 0, total = 0;
        for (std::size_t i = 0; i < v.mesh.indices.size(); i += 3) {
            const auto& p = v.mesh.positions;
            std::uint32_t a = v.mesh.indices[i], b = v.mesh.indices[i + 1], c = v.mesh.indices[i + 2];
            // The cross product's length is the area of the parallelogram on two edges, so half is
            // the triangle's: edges (2,0,0) and (0,3,0) give 6 and then 3. Weighing by area keeps
            // many tiny triangles from counting for more than a few large panels.
            float area = glm::length(glm::cross(p[b] - p[a], p[c] - p[a])) * 0.5f;
            total += area;
            // The first corner's colour stands for the whole triangle.
            red += v.mesh.colours[a] == kRed ? area : 0.0f;
        }
        EXPECT_GT(red / total, 0.25f);
    }
    // A locomotive and three wagons fit on about two tiles.
    float train = game::kLocomotiveLength + 3 * game::kWagonLength;
    // The two limits tie both vehicle lengths to the tile pitch, so changing any one of the three
    // constants can break them.
    EXPECT_GT(train, 1.7f * kTilePitch);
    EXPECT_LT(train, 2.1f * kTilePitch);
}

TEST(RailwayModels, HeadlightLensesSitOnTheLocomotiveFront) {
    tw::Mesh loco = game::MakeLocomotiveMesh(kRed);
    tw::Mesh lenses = game::MakeLocomotiveHeadlightLensMesh();
    glm::vec3 lamp = game::LocomotiveHeadlightPosition();
    EXPECT_NEAR(lenses.bounds.Centre().y, lamp.y, 0.01f);
    EXPECT_NEAR(lenses.bounds.Centre().x, 0.0f, 0.01f);
    // The locomotive faces +Z, so the foremost face of the lenses is their max.z.
    EXPECT_NEAR(lenses.bounds.max.z, lamp.z, 0.01f);
    // In front of the nose but not beyond the buffers.
    EXPECT_LT(lenses.bounds.max.z, loco.bounds.max.z);
    // One vertex is enough to set this: within 0.01 of the lens front in z and 0.06 of the lamp in
    // height, whatever its x.
    bool coversLens = false;
    for (const glm::vec3& p : loco.positions)
        coversLens |= std::abs(p.z - lenses.bounds.max.z) < 0.01f && std::abs(p.y - lamp.y) < 0.06f;
    EXPECT_TRUE(coversLens) << "the body's own lens lies just behind the glowing one";
}

TEST(RailwayModels, BarrierArmsLieAcrossTheRoadAndRiseAboutZ) {
    tw::Mesh arm = game::MakeBarrierArmMesh();
    EXPECT_GT(arm.bounds.max.x, 3.0f);
    for (const game::BarrierPlacement& p : game::LevelCrossingBarrierPlacements()) {
        // The rotation acts first and the translation second, so the arm turns about its own
        // origin, which then lands on the pivot. A yaw of 90 degrees, for example, takes the arm's
        // +X to -Z.
        glm::mat4 lowered =
            glm::rotate(glm::translate(glm::mat4(1), p.pivot), glm::radians(p.yawDegrees), {0, 1, 0});
        tw::Bounds down = arm.bounds.Transformed(lowered);
        // Lowered: a long bar along Z (across the road, which runs along X) at the pivot's height.
        EXPECT_GT(down.Size().z, 3.0f);
        EXPECT_LT(down.Size().x, 0.5f);
        EXPECT_LT(down.min.z, 0.0f);
        EXPECT_GT(down.max.z, 0.0f);
        // The extra rotation is multiplied on the right, so it acts in the arm's own frame before
        // the yaw: +X swings up to +Y whichever way the barrier faces.
        tw::Bounds up = arm.bounds.Transformed(glm::rotate(lowered, glm::radians(90.0f), {0, 0, 1}));
        EXPECT_GT(up.max.y, p.pivot.y + 3.0f);
        EXPECT_LT(up.Size().z, 0.5f);
    }
}

}  // namespace
