/*
 * Builds the meshes of the junction signs from boxes, cylinders and flat faces, keeping no state
 * between calls. The board and the indicator come without arrows: each arrow is a mesh of its own
 * around the origin, to be placed at JunctionBoardArrowCentre or kRouteIndicatorHead. Both arrow
 * meshes come from one helper and differ in size and colour.
 */
#include "content/models/junction_models.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "content/models/model_dimensions.h"
#include "content/models/model_parts.h"
#include "engine/render/mesh_builder.h"

namespace game {
namespace {

using model_parts::FacingQuad;
using model_parts::FacingTriangle;
using model_parts::Shade;
using tw::MeshBuilder;

constexpr glm::vec4 kSignYellow{0.98f, 0.78f, 0.10f, 1.0f};
constexpr glm::vec4 kSignBlack{0.06f, 0.06f, 0.07f, 1.0f};
constexpr float kBoardHeight = 2.6f, kBoardCentreY = 4.0f, kArrowPitch = 1.9f;

float BoardWidth(int arrows) {
    return 0.9f + kArrowPitch * float(std::max(arrows, 1));
}

// An arrow in the x-y plane at z, facing -Z: a shaft and a head, turned about the face's normal.
void Arrow(MeshBuilder& b, ArrowTurn turn, float size, float z, glm::vec4 colour) {
    // A positive angle about +Z swings the tip toward -X, hence the minus: turn +1 gives -40
    // degrees and a tip leaning toward +X.
    const glm::quat lean = glm::angleAxis(glm::radians(-40.0f * float(turn)), glm::vec3(0, 0, 1));
    auto at = [&](float x, float y) {
        return lean * glm::vec3(x * size, y * size, 0.0f) + glm::vec3(0, 0, z);
    };
    const glm::vec3 toward(0, 0, -1);
    FacingQuad(b, at(-0.09f, -0.5f), at(0.09f, -0.5f), at(0.09f, 0.12f), at(-0.09f, 0.12f), toward, colour);
    FacingTriangle(b, at(-0.3f, 0.1f), at(0.3f, 0.1f), at(0.0f, 0.55f), toward, colour);
}

}  // namespace

glm::vec3 JunctionBoardArrowCentre(int arrows, int i) {
    // Three arrows span 3.8, so their centres lie at x = -1.9, 0 and 1.9. A count below one is
    // treated as one, as in BoardWidth; `i` is not checked.
    const float span = kArrowPitch * float(std::max(arrows, 1) - 1);
    return {-span * 0.5f + kArrowPitch * float(i), kBoardCentreY, -0.07f};
}

tw::Mesh MakeJunctionBoardMesh(int arrows) {
    MeshBuilder b;
    const float w = BoardWidth(arrows);
    const glm::vec4 post = Shade(palette::kRailHead, 0.75f);
    for (float x : {-w * 0.35f, w * 0.35f})
        b.Cylinder({x, 0, 0.05f}, {x, kBoardCentreY, 0.05f}, 0.07f, post, 8);
    // The layers step toward -Z so that none share a plane: this box ends at -0.03, the yellow
    // face lies at -0.04, the band at -0.05 and the arrows at -0.07.
    b.Box({0, kBoardCentreY, 0.0f}, {w + 0.16f, kBoardHeight + 0.16f, 0.06f}, kSignBlack);
    FacingQuad(b, {-w * 0.5f, kBoardCentreY - kBoardHeight * 0.5f, -0.04f},
               {w * 0.5f, kBoardCentreY - kBoardHeight * 0.5f, -0.04f},
               {w * 0.5f, kBoardCentreY + kBoardHeight * 0.5f, -0.04f},
               {-w * 0.5f, kBoardCentreY + kBoardHeight * 0.5f, -0.04f}, {0, 0, -1}, kSignYellow);
    // A black band along the foot: the sign of the points ahead.
    FacingQuad(b, {-w * 0.5f, kBoardCentreY - 1.15f, -0.05f}, {w * 0.5f, kBoardCentreY - 1.15f, -0.05f},
               {w * 0.5f, kBoardCentreY - 1.0f, -0.05f}, {-w * 0.5f, kBoardCentreY - 1.0f, -0.05f},
               {0, 0, -1}, kSignBlack);
    return b.Build();
}

tw::Mesh MakeJunctionArrowMesh(ArrowTurn turn) {
    MeshBuilder b;
    Arrow(b, turn, 1.45f, 0.0f, kSignBlack);
    return b.Build();
}

tw::Mesh MakeRouteIndicatorMesh() {
    MeshBuilder b;
    const glm::vec4 grey = Shade(palette::kRailHead, 0.6f);
    b.Box({0, 0.2f, 0}, {0.7f, 0.4f, 0.7f}, palette::kConcrete);
    b.Cylinder({0, 0.4f, 0}, {0, kRouteIndicatorHead.y - 0.9f, 0}, 0.1f, grey, 8);
    // The underside is at 4.6, so the mast's end at 4.7 is hidden inside. The front face is at z =
    // -0.18, just behind the arrow's place at -0.22.
    b.Box({0, kRouteIndicatorHead.y, 0}, {2.0f, 2.0f, 0.36f}, kSignBlack);
    // A hood over the lamps, so the arrow reads against the dark face.
    b.Box({0, kRouteIndicatorHead.y + 1.06f, -0.35f}, {2.1f, 0.08f, 0.5f}, kSignBlack);
    return b.Build();
}

tw::Mesh MakeIndicatorArrowMesh(ArrowTurn turn) {
    MeshBuilder b;
    Arrow(b, turn, 1.6f, 0.0f, glm::vec4(1.0f));
    return b.Build();
}

}  // namespace game
