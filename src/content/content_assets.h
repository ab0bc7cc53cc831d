// The game's generated art as built-in assets, registered by path so that scene data and code can name them.
//
// Meshes: "Models/StraightTrack", "Models/CurvedTrack", "Models/Points", "Models/RailCrossing",
// "Models/BufferStop", "Models/LevelCrossing", "Models/BarrierArm", "Models/StationPlatform",
// "Models/Locomotive", "Models/PassengerWagon", "Models/Waypoint", "Models/SwitchBlade", "Models/RoadTile",
// "Models/GroundTile", "Models/Tree", "Models/House". Sprites: "Sprites/switchGoAhead",
// "Sprites/switchGoTurn". Sounds: "Sounds/" + name for every name of GameSoundNames().
//
// A boot hook registers all of it with every Runtime; tests and benchmarks on a bare World call
// RegisterContentAssets themselves.
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view kSwitchGoAheadSprite = "Sprites/switchGoAhead";
inline constexpr std::string_view kSwitchGoTurnSprite = "Sprites/switchGoTurn";

// Registers every asset above (once per process; later calls do nothing). Assets are made on first use.
void RegisterContentAssets();

}  // namespace game
