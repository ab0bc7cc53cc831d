// Generated station buildings and goods sheds in several styles, for stations that each look their own.
//
// Like the classic station building they stand on y = 0 around their origin, about 14-24 units along Z,
// their front (doors, canopy, loading side) toward -X: the track side.
#pragma once

#include <string_view>

#include "engine/render/mesh.h"

namespace game {

// Passenger stations: 0 cottage (cream walls, red roof), 1 brick, 2 timber (a small green wooden
// building), 3 stone (grey stone, slate roof, clock tower), 4 modern (glass and a flat roof), 5 halt (a
// ticket kiosk only).
inline constexpr int kStationStyles = 6;
// Goods sheds: 0 shed (grey warehouse), 1 timber (red-brown wood), 2 brick (arched doors), 3 silo (grain
// silos with an office), 4 depot (a blue steel hall with a loading canopy).
inline constexpr int kGoodsStyles = 5;

// The style named `name` ("brick", "silo", ...) for a passenger station or a goods shed; -1 when the
// name is not one of them.
int StationStyleNamed(std::string_view name, bool goods);
// The names in order, for messages: "cottage, brick, timber, stone, modern or halt".
const char* StationStyleNames(bool goods);

tw::Mesh MakeStationStyleMesh(int style);
tw::Mesh MakeGoodsShedMesh(int style);

}  // namespace game
