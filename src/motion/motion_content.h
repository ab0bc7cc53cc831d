// The built-in content of rail motion: block templates of every track part (motion/track_parts.h), the
// locomotive and wagon templates, the running-sound object, and the meshes, sprites and sounds they use.
//
// A boot hook registers all of it with every Runtime; tests and benchmarks with a bare World call the two
// functions themselves.
//
// Asset paths: "Models/StraightTrack", "Models/CurvedTrack", "Models/Points", "Models/RailCrossing",
// "Models/BufferStop", "Models/LevelCrossing", "Models/BarrierArm", "Models/StationPlatform",
// "Models/Locomotive", "Models/PassengerWagon", "Models/Waypoint", "Models/SwitchBlade", "Models/RoadTile",
// "Models/GroundTile", "Models/Tree", "Models/House"; the sprites "Sprites/switchGoAhead" and
// "Sprites/switchGoTurn"; the sounds "Sounds/" + name for every game sound.
#pragma once

#include <glm/glm.hpp>

namespace tw {
class World;
}

namespace Vantor::Trackwright {

// Registers the meshes, sprites and sound paths above (once per process; later calls do nothing).
void RegisterMotionAssets();
// Registers the block templates ("RoadAndTrainPrefabs/" + part name), the vehicle templates and
// "trainBackgroundSound" with `world`'s templates. Needs RegisterMotionAssets first.
void RegisterMotionTemplates(tw::World& world);
// The two halves of RegisterMotionTemplates: the track parts, and the vehicles with their running sound.
void RegisterRailBlockTemplates(tw::World& world);
void RegisterVehicleTemplates(tw::World& world);

// The turn about Y (degrees) of a part with heading digit `digit` (0 = -Z, 1 = -X, 2 = +Z, 3 = +X): the turn
// that points the template's +Z heading that way.
float HeadingYawDegrees(int digit);

}  // namespace Vantor::Trackwright
