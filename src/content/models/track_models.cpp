#include "content/models/track_models.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/models/model_parts.h"
#include "engine/core/trig.h"
#include "engine/render/mesh_builder.h"

namespace game {

using namespace palette;
using tw::MeshBuilder;

namespace {

constexpr float kHalf = kTilePitch * 0.5f;
constexpr int kCurveSegments = 12;

std::vector<model_parts::PathSample> StraightAlongZ() {
    return model_parts::StraightPath({0, 0, -kHalf}, {0, 0, kHalf});
}

std::vector<model_parts::PathSample> CurveToPositiveX() {
    return model_parts::ArcPath({kHalf, 0, -kHalf}, kHalf, glm::pi<float>(), glm::half_pi<float>(),
                                kCurveSegments);
}

// Lever box with a handle and a white-red target disc, beside the switch blades.
void PointLever(MeshBuilder& b, glm::vec3 at) {
    b.Box(at + glm::vec3(0, 0.15f, 0), {0.5f, 0.3f, 0.7f}, kDarkMetal);
    b.Cylinder(at + glm::vec3(0, 0.3f, 0.1f), at + glm::vec3(0, 0.75f, 0.1f), 0.04f, kDarkMetal, 6);
    b.Box(at + glm::vec3(0, 0.85f, 0.1f), {0.05f, 0.3f, 0.3f}, kWhite);
    b.Box(at + glm::vec3(0, 0.85f, 0.1f), {0.06f, 0.1f, 0.31f}, kWarningRed);
}

}  // namespace

tw::Mesh MakeStraightTrackMesh() {
    MeshBuilder b;
    model_parts::Track(b, StraightAlongZ());
    return b.Build();
}

tw::Mesh MakeCurvedTrackMesh() {
    MeshBuilder b;
    model_parts::Track(b, CurveToPositiveX());
    return b.Build();
}

tw::Mesh MakePointsMesh(bool divergeToPositiveX) {
    MeshBuilder b;
    model_parts::Track(b, StraightAlongZ(),
                       {.ballast = true, .sleepers = true, .rails = true, .railLift = 0.0f});
    // The diverging track shares the straight one's bed and sleepers at the switch; its own rails ride a
    // hair higher so the two sets of rails never fight where they overlap.
    model_parts::Track(b, CurveToPositiveX(),
                       {.ballast = true, .sleepers = true, .rails = true, .railLift = 0.003f});
    PointLever(b, {-1.9f, 0.0f, -kHalf + 1.2f});
    tw::Mesh mesh = b.Build();
    if (divergeToPositiveX) return mesh;
    MeshBuilder mirrored;
    mirrored.Append(mesh, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    return mirrored.Build();
}

tw::Mesh MakeRailCrossingMesh() {
    MeshBuilder b;
    model_parts::Track(b, StraightAlongZ());
    model_parts::Track(b, model_parts::StraightPath({-kHalf, 0.002f, 0}, {kHalf, 0.002f, 0}),
                       {.ballast = true, .sleepers = true, .rails = true, .railLift = 0.003f});
    return b.Build();
}

tw::Mesh MakeBufferStopMesh() {
    MeshBuilder b;
    const float end = kHalf - 1.6f;
    model_parts::Track(b, model_parts::StraightPath({0, 0, -kHalf}, {0, 0, end}));
    // Ballast and a concrete pad run on under the stop.
    b.Box({0, 0.075f, end + 0.8f}, {2.9f, 0.15f, 1.6f}, kBallast);
    b.Box({0, 0.2f, end + 0.55f}, {2.0f, 0.12f, 1.0f}, kConcrete);
    const float beamZ = end + 0.35f, beamY = 0.75f;
    // Two raking struts and two uprights on each side make the frame.
    for (float x : {-0.55f, 0.55f}) {
        b.Box({x, 0.6f, beamZ}, {0.14f, 0.9f, 0.14f}, kDarkMetal);
        b.Cylinder({x, 0.26f, beamZ + 0.9f}, {x, beamY, beamZ + 0.05f}, 0.06f, kDarkMetal, 6);
    }
    // Buffer beam, striped.
    b.Box({0, beamY, beamZ - 0.05f}, {1.7f, 0.32f, 0.22f}, kWarningRed);
    for (float x : {-0.6f, 0.0f, 0.6f}) b.Box({x, beamY, beamZ - 0.165f}, {0.22f, 0.33f, 0.01f}, kWhite);
    // Two buffers level with the vehicles' buffers.
    for (float x : {-0.5f, 0.5f}) {
        b.Cylinder({x, beamY, beamZ - 0.16f}, {x, beamY, beamZ - 0.5f}, 0.09f, kDarkMetal, 8);
        b.Cylinder({x, beamY, beamZ - 0.5f}, {x, beamY, beamZ - 0.56f}, 0.15f, kRailHead, 10);
    }
    // The red stop lamp on top.
    b.Box({0, beamY + 0.3f, beamZ}, {0.1f, 0.3f, 0.1f}, kDarkMetal);
    b.Box({0, beamY + 0.5f, beamZ - 0.02f}, {0.22f, 0.22f, 0.16f}, kWarningRed);
    // An end-of-line board on a post beside the track, seen from far along the line and from above.
    const float postX = 1.75f;
    b.Box({postX, 1.4f, beamZ}, {0.12f, 2.8f, 0.12f}, kDarkMetal);
    b.Box({postX, 2.7f, beamZ - 0.08f}, {1.1f, 1.1f, 0.06f}, kWarningRed);
    b.Box({postX, 2.7f, beamZ - 0.115f}, {0.95f, 0.22f, 0.01f}, kWhite);
    b.Box({postX, 3.3f, beamZ}, {1.1f, 0.06f, 0.7f}, kWarningRed);
    return b.Build();
}

tw::Mesh MakeLevelCrossingMesh() {
    MeshBuilder b;
    model_parts::Track(b, StraightAlongZ());
    const float roadHalfWidth = 2.0f;
    const float roadTop = kRailTopHeight - 0.01f;
    // The road sweeps up from the ground to rail-top height and down again beside the track bed.
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side * kHalf, x1 = side * 1.5f;
        glm::vec3 a(x0, 0.01f, -roadHalfWidth), bb(x1, roadTop, -roadHalfWidth),
            c(x1, roadTop, roadHalfWidth), d(x0, 0.01f, roadHalfWidth);
        model_parts::FacingQuad(b, a, bb, c, d, {0, 1, 0}, kAsphalt);
        model_parts::FacingTriangle(b, a, bb, bb + glm::vec3(0, -roadTop, 0), {0, 0, -1}, kAsphalt);
        model_parts::FacingTriangle(b, d, c, c + glm::vec3(0, -roadTop, 0), {0, 0, 1}, kAsphalt);
    }
    // Stop lines across the road on each approach, lying on the sloped surface.
    for (float side : {-1.0f, 1.0f}) {
        float x = side * 2.4f;
        float y = 0.01f + (roadTop - 0.01f) * (kHalf - 2.4f) / (kHalf - 1.5f) + 0.01f;
        model_parts::FacingQuad(b, {x - 0.12f, y, -roadHalfWidth + 0.1f},
                                {x + 0.12f, y, -roadHalfWidth + 0.1f}, {x + 0.12f, y, roadHalfWidth - 0.1f},
                                {x - 0.12f, y, roadHalfWidth - 0.1f}, {0, 1, 0}, kRoadMarking);
    }
    // Timber deck between and beside the rails, flush with the rail tops.
    for (auto [x0, x1] : {std::pair{-1.5f, -0.56f}, std::pair{-0.44f, 0.44f}, std::pair{0.56f, 1.5f}}) {
        b.Box({(x0 + x1) * 0.5f, roadTop - 0.06f, 0}, {x1 - x0, 0.12f, roadHalfWidth * 2.0f},
              model_parts::Shade(kSleeper, 1.15f));
    }
    // Posts with the warning lights at two opposite corners, on the right of each approach.
    for (const BarrierPlacement& p : LevelCrossingBarrierPlacements()) {
        glm::vec3 base(p.pivot.x, 0.0f, p.pivot.z);
        b.Box(base + glm::vec3(0, 0.05f, 0), {0.5f, 0.1f, 0.5f}, kConcrete);
        b.Cylinder(base, base + glm::vec3(0, 1.9f, 0), 0.07f, kWhite, 8);
        // Red and white bands on the post.
        for (float y : {0.4f, 1.0f})
            b.Cylinder(base + glm::vec3(0, y, 0), base + glm::vec3(0, y + 0.25f, 0), 0.075f, kWarningRed, 8);
        // Counterweight housing at the pivot.
        b.Box(p.pivot, {0.3f, 0.3f, 0.3f}, kDarkMetal);
        // St Andrew's cross and twin lamps facing the road.
        float face = p.pivot.x < 0 ? -1.0f : 1.0f;
        glm::vec3 sign = base + glm::vec3(face * 0.1f, 1.65f, 0);
        glm::quat diag1 = tw::AngleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
        glm::quat diag2 = tw::AngleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0));
        b.Box(sign, {0.04f, 0.12f, 0.9f}, kWarningRed, diag1);
        b.Box(sign, {0.04f, 0.12f, 0.9f}, kWarningRed, diag2);
        b.Box(base + glm::vec3(face * 0.1f, 1.3f, 0), {0.05f, 0.15f, 0.55f}, kDarkMetal);
        for (float dz : {-0.2f, 0.2f}) {
            b.Box(base + glm::vec3(face * 0.14f, 1.3f, dz), {0.05f, 0.13f, 0.13f}, kWarningRed);
        }
    }
    return b.Build();
}

tw::Mesh MakeBarrierArmMesh() {
    MeshBuilder b;
    const float length = 3.6f;
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i) {
        float x0 = 0.15f + (length - 0.15f) * static_cast<float>(i) / stripes;
        float x1 = 0.15f + (length - 0.15f) * static_cast<float>(i + 1) / stripes;
        b.Box({(x0 + x1) * 0.5f, 0, 0}, {x1 - x0, 0.1f, 0.08f}, i % 2 == 0 ? kWarningRed : kWhite);
    }
    // Counterweight behind the pivot.
    b.Box({-0.3f, 0, 0}, {0.45f, 0.16f, 0.14f}, kDarkMetal);
    return b.Build();
}

std::array<BarrierPlacement, 2> LevelCrossingBarrierPlacements() {
    // Arms pivot on posts beside the road, each laid across its own carriageway toward the road's centre.
    return {BarrierPlacement{{-2.2f, 1.0f, -2.4f}, -90.0f}, BarrierPlacement{{2.2f, 1.0f, 2.4f}, 90.0f}};
}

}  // namespace game
