// Template paths of the level content: the twenty level objects, the five trains, the two sceneries, the
// water effect and the sun. A boot hook registers them all with every Runtime; a level template is built
// from assets/levels/level<N>.route on its first lookup.
//
// Train templates (index 0-3 passenger, 4 cargo): the root is the locomotive (tag "Player", name
// "trainLocomotor", SplineWalker with isLocomotor, KXTrainSoundController, AudioSource, box collider and
// kinematic rigidbody), facing +Z with its origin on the rail tops; its children are the wagons (tag
// "trainVagon", SplineWalker with theLocomotor set and isLastVagon on the last, detached on their first
// frame) standing behind it along -Z, and four cameras "cabCamera", "sideCamera", "rearCamera",
// "highCamera" (inactive; the walker's additionalCameras in that order). Passenger coaches carry an
// Animator whose bool "open_trainDoors" slides their doors open (state "Open") and shut ("Closed").
// The templates are active: a copy starts moving as soon as it is made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "level/route/route_description.h"

namespace tw {
class World;
}

namespace game::route {

inline constexpr int kLevelCount = 20;
inline constexpr int kTrainCount = 5;
inline constexpr int kCargoTrain = 4;

// "Levels/Level" + n, n = 1..kLevelCount. The level object is stored inactive (the controller activates
// the one being played); its children follow the level controller's layout:
//   0 "StationScenery"  the opening station's buildings; its child 0 "Passengers" the boarding people
//   1 "CutScene"        child 0 "CutSceneCamera": a camera with a disabled Animator that plays once
//   2 "StartPoint"      the train's start: between waypoints 1 and 2 of the route, facing waypoint 2
//   3 "Route"           the route container (pathNodes, tag "railComponent") up to the first junction
//   4 "Branches"        the junctions' branch containers (pathNodes, not tagged)
//   5 "Track", 6 "Scenery", 7 "Items" (the track-side items' objects), 8 "Landscape" (hills, lakes,
//                       and "Surroundings": the ground and the far hills placed from the route)
std::string LevelTemplatePath(int level);
// "Trains/Train" + index, index = 0..kTrainCount - 1.
std::string TrainTemplatePath(int index);

// Holders the level controller switches on per mode (each level draws its own country).
inline constexpr const char* kCargoEnvironmentTemplate = "Scenery/CargoEnviornment";
inline constexpr const char* kTransportEnvironmentTemplate = "Scenery/TransportEnviornment";
// Rain falling around the drawing camera, for the levels with water (the controller also turns the fog on).
inline constexpr const char* kWaterEffectTemplate = "Scenery/WaterEffect";
// The directional sun light, low in the afternoon sky.
inline constexpr const char* kSunTemplate = "Scenery/Sun";

// Where a level's description lives, relative to the assets folder: "levels/level<N>.route".
std::string LevelDescriptionPath(int level);

// The parsed description of a level (its countdown and objective among the rest), or nullopt with the
// errors logged. Reads assets/levels/level<N>.route below `assetsDir`.
std::optional<RouteDescription> LoadLevelDescription(const std::filesystem::path& assetsDir, int level);

// Registers every template above with `world`, the levels read from below `assetsDir` (the boot hook does
// this for every Runtime with its assets folder).
void RegisterRouteTemplates(tw::World& world, const std::filesystem::path& assetsDir);

}  // namespace game::route
