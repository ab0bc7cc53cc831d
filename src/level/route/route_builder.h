// The route builder: expands a RouteDescription into one level object (the layout is listed in
// route_templates.h), with the route and branch containers, the track meshes, the stations, roads and
// scenery, and one object per track-side item filled in by the item-kind registry (route_items.h).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "level/route/route_description.h"

namespace tw {
class GameObject;
class World;
}  // namespace tw

namespace game::route {

// Metres between waypoints on straight track (curves are sampled finer, every few degrees).
inline constexpr float kStraightNodeSpacing = 20.0f;

struct BuildResult {
    tw::GameObject* level = nullptr;  // nullptr when the description cannot be laid out
    std::vector<RouteError> errors;   // layout errors (a line below the ground, a crossing on a bank...)
    // The centre line the correct branches follow from the first waypoint to the final station's stop
    // point, at rail-top height: what a train should drive along.
    std::vector<glm::vec3> line;
    float length = 0.0f;        // metres along `line`
    glm::vec3 finalStop{0.0f};  // where the locomotive should stand in the final station
};

// Builds the level object as a template object (`asTemplate`, for the template registry) or as an active
// scene object (tests, tools). Never throws on a parsed description; layout faults come back as errors.
BuildResult BuildRoute(tw::World& world, const RouteDescription& route, bool asTemplate);

// Lays the route's centre line only (no objects): the same checks and `line` as BuildRoute.
BuildResult LayOutRoute(const RouteDescription& route);

}  // namespace game::route
