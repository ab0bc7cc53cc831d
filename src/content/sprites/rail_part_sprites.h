// Palette and station-panel pictures of the track parts, drawn by code. A part's picture follows its name:
// "railStraight_d", "railCurve_d", "railSwich_d", "railCross_0", "railStation_d", "railEnd_d",
// "roadCross_d", "railStart_train@N@_d", "road_d", "road_car_d", and "basePlaneBordered" (the empty tile).
// Seen from above with +Z up and +X right; the digit is the part's heading (0 down, 1 left, 2 up, 3 right;
// straight-through parts: 0 vertical, 1 horizontal). "trainIndicator" and "switchArrow" are the station
// panel's marks. The sprite and its texture are named like the part.
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace game {

inline constexpr int kRailPartSpritePixels = 128;

// The picture of `part`, or nullptr for a name that follows none of the rules above.
tw::SpriteRef DrawRailPartSprite(std::string_view part);

}  // namespace game
