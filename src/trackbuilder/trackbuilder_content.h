// The track builder's built-in content: palette pictures of every part ("RailAndRoadImages/" + part), the
// road parts and their block templates, the grid tile, palette entries, list items, the 3D base with one slot
// per tile, the road car and the chase camera. A boot hook registers it with every Runtime; tests on a bare
// World call RegisterTrackBuilderContent themselves (after the motion templates).
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace tw {
class World;
}

namespace Vantor::Trackwright {

// Road parts of the track builder: a plain road and a road with the road car's start ("_car").
inline constexpr std::array<std::string_view, 4> kRoadParts = {"road_0", "road_1", "road_car_0",
                                                               "road_car_1"};
inline constexpr std::string_view kEmptyTilePart = "basePlaneBordered";
// Render layer of the station-panel grid; only the grid camera draws it.
inline constexpr int kGridLayer = 8;

// Every part of the palette, in palette order (rail parts, then road parts).
std::vector<std::string_view> PaletteParts();
// Centre of 3D slot "base_" + i.
glm::vec3 SlotPosition(int i);

void RegisterTrackBuilderContent(tw::World& world);

}  // namespace Vantor::Trackwright
