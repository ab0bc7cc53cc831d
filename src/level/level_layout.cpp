/*
 * Maps each role to an object name and, for nested ones, a parent role, then joins the two into
 * the path that Find looks up below the level object. Names and nesting live in two separate
 * switches, so a new role needs an entry in the first and, if nested, in the second.
 */
#include "level/level_layout.h"

#include "motion/object_helpers.h"

namespace game::level_layout {
namespace {

std::string_view Name(Role role) {
    switch (role) {
        case Role::StationScenery:
            return "StationScenery";
        case Role::Passengers:
            return "Passengers";
        case Role::CutScene:
            return "CutScene";
        case Role::CutSceneCamera:
            return "CutSceneCamera";
        case Role::StartPoint:
            return "StartPoint";
        case Role::Route:
            return "Route";
        case Role::Branches:
            return "Branches";
        case Role::Track:
            return "Track";
        case Role::Sleepers:
            return "Sleepers";
        case Role::Scenery:
            return "Scenery";
        case Role::Items:
            return "Items";
        case Role::Landscape:
            return "Landscape";
    }
    return "";
}

}  // namespace

std::string_view NameOf(Role role) {
    return Name(role);
}

std::optional<Role> ParentOf(Role role) {
    switch (role) {
        case Role::Passengers:
            return Role::StationScenery;
        case Role::CutSceneCamera:
            return Role::CutScene;
        case Role::Sleepers:
            return Role::Track;
        // A nested role without a case above is treated as lying directly under the level object,
        // so its path lacks the parent.
        default:
            return std::nullopt;
    }
}

std::string PathOf(Role role) {
    const std::optional<Role> parent = ParentOf(role);
    // Only one level of nesting is joined: Sleepers gives "Track/Sleepers", while Route gives just
    // "Route".
    return parent ? std::string(Name(*parent)) + "/" + std::string(Name(role)) : std::string(Name(role));
}

tw::GameObject* Find(const tw::GameObject* level, Role role) {
    return FindChild(level, PathOf(role));
}

std::string CorrectBranchName(int junction) {
    return "branch_" + std::to_string(junction) + "_correct";
}

}  // namespace game::level_layout
