// The level object's layout by role: what the route builder makes and the level controller, the doors
// and the track-side items find. Names and the order of the top-level parts are what scenes and
// scenarios see ("/Levels/Level3/StationScenery/Passengers", child 3 is the route), so they stay.
//
//   StationScenery   the opening station's buildings
//     Passengers     the people who board at the opening station (Person_MovementHandler)
//   CutScene         the opening cut scene, hidden once the doors close
//     CutSceneCamera a camera with a disabled Animator whose state "CutScene" glides along the train once
//   StartPoint       the train's start: between waypoints 1 and 2 of the route, facing waypoint 2
//   Route            the route container (pathNodes, tag "railComponent") up to the first junction
//   Branches         the junctions' branch containers: "branch_<j>_correct" continues the line,
//                    "branch_<j>_wrong_<left|right|straight>" ends blocked
//   Track            track meshes, buffer stops, roads
//     Sleepers       the sleepers, drawn nearer than the rest of the track
//   Scenery          later stations' scenery, trees, houses
//   Items            one object per track-side item, named after its kind
//   Landscape        hills and lakes
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace game::level_layout {

enum class Role {
    StationScenery,
    Passengers,
    CutScene,
    CutSceneCamera,
    StartPoint,
    Route,
    Branches,
    Track,
    Sleepers,
    Scenery,
    Items,
    Landscape,
};

// Every role: each one under the level object, then right after it the ones under it (the builder makes
// them in this order, so Passengers is the first child of StationScenery).
inline constexpr Role kAllRoles[] = {Role::StationScenery, Role::Passengers, Role::CutScene,
                                     Role::CutSceneCamera, Role::StartPoint, Role::Route,
                                     Role::Branches,       Role::Track,      Role::Sleepers,
                                     Role::Scenery,        Role::Items,      Role::Landscape};
inline constexpr int kRoleCount = int(std::size(kAllRoles));

// The role whose object holds this role's object; nullopt for a part directly under the level object.
std::optional<Role> ParentOf(Role role);
// The role's object name ("Passengers").
std::string_view NameOf(Role role);
// The role's path below the level object ("StationScenery/Passengers").
std::string PathOf(Role role);
// The role's object in `level`, or nullptr (no level, or a level without that part).
tw::GameObject* Find(const tw::GameObject* level, Role role);

// Inside a stop's volume (the "stop" item): the sign shown while the train stands there, and the board
// at the platform's end that holds the train until the boarding is done.
inline constexpr std::string_view kStoppedSign = "stoppedSign";
inline constexpr std::string_view kEndStopper = "endStopper";

// The container of junction `j` (1-based) on the correct branch, under Branches.
std::string CorrectBranchName(int junction);

}  // namespace game::level_layout
