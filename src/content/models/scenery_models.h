// Generated scenery: station platform with a shelter, trees, houses, ground and road tiles.
//
// Tiles are kTilePitch square, centred on the origin with the ground at y = 0; free-standing objects
// stand on y = 0 around their origin.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "content/models/model_dimensions.h"
#include "engine/render/mesh.h"

namespace game {

// Platform along the +X side of a track on the tile's centre line (the edge clears the vehicles),
// kPlatformHeight high, one tile long, with a shelter, a bench, a name board and two lamp posts.
tw::Mesh MakeStationPlatformMesh();
// Where the platform's lamp heads are, for point lights at night.
std::array<glm::vec3, 2> StationLampPositions();
// A tree about 4-6 units tall; even variants are conifers, odd ones broadleaf; variants also vary size.
tw::Mesh MakeTreeMesh(int variant = 0);
// A small house with a pitched roof (ridge along Z), a door and windows on its -Z front.
tw::Mesh MakeHouseMesh(glm::vec4 wallColour = {0.90f, 0.85f, 0.72f, 1.0f},
                       glm::vec4 roofColour = {0.62f, 0.22f, 0.16f, 1.0f});
// A flat ground tile with slightly varied cells so large areas do not look like one sheet; `seed`
// changes the pattern.
tw::Mesh MakeGroundTileMesh(glm::vec4 colour = palette::kGrass, int seed = 0);
// A straight road along Z across the tile, with verges and centre dashes.
tw::Mesh MakeRoadTileMesh();

}  // namespace game
