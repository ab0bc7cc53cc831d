// Generated art of the level routes: platforms of any length, station buildings, people, buffer stops,
// hills, lakes, and the plain stand-ins of track-side items (boards, signals, windmills).
//
// Objects stand on y = 0 around their origin and face +Z unless said otherwise.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "content/models/model_dimensions.h"
#include "engine/render/mesh.h"

namespace game {

// A platform along +Z from z = 0 to `length`, its track-side edge at x = 0 and its back at x = width
// (mirror it with a turn for the other side), kPlatformHeight high, with edge line and lamp posts.
tw::Mesh MakeLongPlatformMesh(float length, float width);
// Centres of that platform's lamp heads, in the platform's own frame.
std::vector<glm::vec3> LongPlatformLampPositions(float length, float width);
// A lamp head's lit shade, a hair larger than the head it covers (drawn emissive when the lamps are on).
tw::Mesh MakePlatformLampGlowMesh();
// A station building about 14 x 7 units, front (door, windows, canopy) toward -X.
tw::Mesh MakeStationBuildingMesh(glm::vec4 wallColour, glm::vec4 roofColour);
// A waiting shelter about 5 x 2.5 units, open toward -X.
tw::Mesh MakeShelterMesh();
// A person about 1.75 tall, facing +Z, legs apart from the body so a gait can move them: the body with
// head and arms, and one leg (hip at the origin, hanging down to -0.85) for MakePersonLeg.
tw::Mesh MakePersonBodyMesh(glm::vec4 shirt, glm::vec4 skin);
tw::Mesh MakePersonLegMesh(glm::vec4 trousers);
// A buffer stop standing across the track at the origin, facing -Z (where trains come from).
tw::Mesh MakeBufferMesh();
// A rounded grassy hill of the given radius and height, with a slightly varied surface (`seed`).
tw::Mesh MakeHillMesh(float radius, float height, glm::vec4 colour, int seed);
// A flat oval of water (radii along X and Z) with a sandy shore, a hair above y = 0.
tw::Mesh MakeLakeMesh(float radiusX, float radiusZ, int seed);
// A speed-limit board on a post: white disc with a red rim on a 2.4-unit post, facing -Z.
tw::Mesh MakeLimitBoardMesh();
// A two-lamp signal mast about 4.5 units tall, lamps facing -Z (red lower, green upper, both dark grey
// here: the lamps are drawn by their own lens meshes).
tw::Mesh MakeSignalMastMesh();
// A windmill tower with its cap; the sails are a separate mesh turning about +Z at WindmillHubHeight().
tw::Mesh MakeWindmillTowerMesh();
tw::Mesh MakeWindmillSailsMesh();
float WindmillHubHeight();
// A flat deck of planks between and beside the rails where a road crosses, `width` along the track.
tw::Mesh MakeCrossingDeckMesh(float width);
// A road across the line: asphalt from x = -halfLength to +halfLength, `width` wide along Z, with
// edge lines and centre dashes.
tw::Mesh MakeRoadStripMesh(float halfLength, float width);
// A big ground disc for a whole level's surroundings, centred on the origin.
tw::Mesh MakeGroundDiscMesh(float radius, glm::vec4 colour, int seed);
// A warehouse with a low pitched roof, about 24 x 12 units, for the cargo levels' surroundings.
tw::Mesh MakeWarehouseMesh(glm::vec4 wallColour);

// A wood seen from afar: a few dozen low-poly crowns, conifers and broadleaf, within `radius` of the
// origin (`seed` varies the layout and the greens).
tw::Mesh MakeWoodMesh(float radius, int seed);
// A yard of shipping containers in a few colours, stacked one or two high, about 16 x 14 units around
// the origin (`seed` varies the stacks).
tw::Mesh MakeContainerYardMesh(int seed);
// A factory hall with a tall brick chimney, about 20 x 12 units.
tw::Mesh MakeFactoryMesh();

// Extra parts that give each of the five locomotives its own look, drawn over MakeLocomotiveMesh:
// 0 none (the classic diesel), 1 a pantograph and roof line (electric), 2 a yellow snow plough and
// warning panels, 3 a sloped streamlined cowl over the nose with a double stripe, 4 the freight engine's
// chevrons and spotlights.
tw::Mesh MakeLocomotiveStyleMesh(int style, glm::vec4 bodyColour);
// A coach's sliding doors, one panel over each doorway (both sides), as one mesh centred on the coach;
// with a dark doorway behind each (MakeCoachDoorwaysMesh) a slide along the coach shows them open.
tw::Mesh MakeCoachDoorPanelsMesh(glm::vec4 bodyColour);
tw::Mesh MakeCoachDoorwaysMesh();

}  // namespace game
