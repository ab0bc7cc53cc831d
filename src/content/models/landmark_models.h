// Generated landmarks that give a level its own idea: a harbour with cranes and ships, an industrial yard,
// a town's terraces, a church, a lighthouse, wind turbines, rocks and the rock walls of a cutting, a
// girder bridge, and the moor's heather and dry-stone walls.
//
// Each stands on y = 0 around its origin; a landmark with a front faces -Z (toward the line, which the
// builder turns it to), its length along X unless said otherwise.
#pragma once

#include <vector>

#include "content/models/model_parts.h"
#include "engine/render/mesh.h"

namespace game {

// A harbour basin `length` along X and `width` deep along +Z from its quay edge at z = 0: water a hair
// above the ground, the quay's stone edge with bollards along z = 0, and a breakwater at the far side.
tw::Mesh MakeHarbourBasinMesh(float length, float width, int seed);
// A dockside crane about 22 tall on a portal over the quay, its jib reaching toward +Z.
tw::Mesh MakeHarbourCraneMesh();
// A cargo ship about 40 long along X: hull, deck cargo and a superstructure at the stern.
tw::Mesh MakeShipMesh(glm::vec4 hullColour, int seed);
// A small motor boat about 6 long along +Z.
tw::Mesh MakeBoatMesh();

// A goods wagon standing in a siding, seen from a passing train: a plain low-poly box van on its frame
// and bogies, kWagonLength long along Z, wheels on y = 0.
tw::Mesh MakeParkedWagonMesh(glm::vec4 bodyColour);

// A storage tank of the given radius and height, with a ladder and a walkway ring.
tw::Mesh MakeTankMesh(float radius, float height);

// A row of `count` terraced houses along X, fronts toward -Z, each about 6 wide and 9 tall, in varied
// colours (`seed`).
tw::Mesh MakeTerraceMesh(int count, int seed);
// A village church about 20 long: nave with its roof, and a tower with a spire at the +X end (about
// 26 tall), a clock face toward -Z.
tw::Mesh MakeChurchMesh();

// A lighthouse about 24 tall on a rocky base, striped; its lantern (lit when the lamps are) separate.
tw::Mesh MakeLighthouseMesh();
inline constexpr float kLighthouseLanternHeight = 22.5f;
tw::Mesh MakeLighthouseLanternMesh();

// A wind turbine: a tapered mast with its nacelle (the hub at kTurbineHub), and its three-bladed rotor
// turning about the local X axis, centred on the hub.
inline constexpr glm::vec3 kTurbineHub{0.0f, 34.0f, -2.4f};
tw::Mesh MakeTurbineMastMesh();
tw::Mesh MakeTurbineRotorMesh();

// A weathered boulder about `size` across (`seed` varies its shape).
tw::Mesh MakeBoulderMesh(float size, int seed);
// The rock wall of a cutting along one side of a line: from its foot `foot` metres out from the centre
// line (positive: right of the heading) up to `depth` metres, sloping back; `path` is the line's centre
// at bed height.
tw::Mesh MakeCuttingWallMesh(const std::vector<model_parts::PathSample>& path, float foot, float depth,
                             int seed);

// A girder bridge along `path` (the track bed's centre line): the deck under the track, two girders with
// their diagonal bracing beside it, and a pier down to the ground every `pierPitch` metres.
tw::Mesh MakeGirderBridgeMesh(const std::vector<model_parts::PathSample>& path, float pierPitch);
// A river `length` along Z and `width` across X, its water a hair above the ground, with muddy banks.
tw::Mesh MakeRiverMesh(float width, float length, int seed);

// A patch of heather about `radius` across, low and rounded, purple-brown (`seed` varies it).
tw::Mesh MakeHeatherMesh(float radius, int seed);
// A dry-stone wall `length` along Z, about 1.2 tall.
tw::Mesh MakeStoneWallMesh(float length, int seed);

}  // namespace game
