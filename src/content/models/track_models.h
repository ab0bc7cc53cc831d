// Generated track tiles: ballast bed, wooden sleepers and two steel rails, with the tile's parts.
//
// Every tile is kTilePitch square, centred on the origin, with its ground at y = 0 (the tile draws no
// grass of its own: lay a ground tile under it). Straight track runs from z = -kTilePitch/2 to
// +kTilePitch/2 along x = 0.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "content/models/model_dimensions.h"
#include "engine/render/mesh.h"

namespace game {

// Straight track along Z across the tile.
tw::Mesh MakeStraightTrackMesh();
// Quarter-circle track from the middle of the -Z edge (heading +Z) to the middle of the +X edge
// (heading +X); turn the tile about Y for the other three corners.
tw::Mesh MakeCurvedTrackMesh();
// Points: the straight track plus a diverging curve from the -Z edge to the +X edge (to -X when
// `divergeToPositiveX` is false), with the point lever beside the switch.
tw::Mesh MakePointsMesh(bool divergeToPositiveX = true);
// Diamond crossing of a track along Z and one along X.
tw::Mesh MakeRailCrossingMesh();
// Track from the -Z edge ending in a buffer stop near the +Z edge.
tw::Mesh MakeBufferStopMesh();
// Straight track along Z with a road along X crossing it level, with the barrier posts and warning
// lights at two opposite corners; the arms are separate meshes (MakeBarrierArmMesh).
tw::Mesh MakeLevelCrossingMesh();
// One barrier arm, lowered: pivot at the origin, the arm along +X, striped red and white. Turning it
// about its local Z axis by +90 degrees raises it.
tw::Mesh MakeBarrierArmMesh();

// Where the two arms of a level-crossing tile hang: pivot position in the tile and the turn about Y
// (degrees) that lays the arm, lowered, across its half of the road.
struct BarrierPlacement {
    glm::vec3 pivot;
    float yawDegrees;
};
std::array<BarrierPlacement, 2> LevelCrossingBarrierPlacements();

}  // namespace game
