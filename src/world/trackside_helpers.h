// What the builders of the track-side items share: meshes registered once by path, world poses for a
// level built at the origin, and the way along the level's line from an item's own point.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "level/route/route_items.h"

namespace game::trackside {

// A box across the line, wide enough for the train on a gentle curve, over the upper half of its body.
inline constexpr glm::vec3 kLineVolume{7.0f, 3.5f, 3.0f};

// The mesh registered under `path`, made by `make` on its first use.
tw::MeshRef Shared(const std::string& path, tw::Mesh (*make)());
// Puts `g` at a world pose given for a level at the origin, whatever its parent.
void PlaceWorld(tw::GameObject* g, glm::vec3 position, glm::quat rotation);

// The line the train follows through a level: the waypoints of the route container (its Route part)
// and then of each junction's correct branch, in order.
std::vector<glm::vec3> MainLine(tw::GameObject* level);

struct LinePose {
    glm::vec3 position;
    glm::quat rotation;
};
// The point of the level's line `metres` before (negative) or after the item's own point, following the
// track round its curves; straight ahead of the item where the level has no line to follow.
LinePose AlongLine(tw::GameObject* level, const route::ItemPlacement& p, float metres);

// A yes/true/1/on parameter.
bool Flag(const route::RouteItem& item, const char* key);

}  // namespace game::trackside
