// Generated junction signs: the warning board that announces the junctions ahead with one arrow per
// junction, and the route indicator at the points with its lit arrow.
//
// Like the other line-side models they stand on y = 0, beside the track on +X, their faces toward -Z
// (the oncoming train). Arrows point up for straight on and lean 40 degrees for a turn.
#pragma once

#include "engine/render/mesh.h"

namespace game {

// The direction an arrow shows: -1 left, 0 straight on, +1 right.
using ArrowTurn = int;

// A yellow board with a black rim on two posts, wide enough for `arrows` arrows side by side.
tw::Mesh MakeJunctionBoardMesh(int arrows);
// The centre of arrow `i` (from the left) of such a board, in the board's own frame.
glm::vec3 JunctionBoardArrowCentre(int arrows, int i);
// One black arrow lying on the board's face (centre at the origin, about 1.1 units tall).
tw::Mesh MakeJunctionArrowMesh(ArrowTurn turn);
// The route indicator: a mast about 6 units tall with a square black head at kRouteIndicatorHead.
inline constexpr glm::vec3 kRouteIndicatorHead{0.0f, 5.6f, -0.22f};
tw::Mesh MakeRouteIndicatorMesh();
// The indicator's arrow of lamps, drawn emissive by its renderer (centre at the origin).
tw::Mesh MakeIndicatorArrowMesh(ArrowTurn turn);

}  // namespace game
