// Track-side content: the objects behind each kind of route item (signals, boards, junction volumes with
// their failure volumes, level crossings with road cars, tutorial volumes, ambient train groups, blinking
// boards, windmills), the explosion template and the crash handler on every locomotive.
//
// The builders are registered with the route builder's item registry at boot (world_registration.cpp),
// so the route builder never includes this folder. Each fills in the item's own object, already posed
// by the route builder; it may be a template object (a level built as a template) or a scene object.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"

namespace game {

inline constexpr const char* kExplosionTemplate = "Effects/Explosion";

// A child of `parent` made the way `parent` was made (template or scene object).
tw::GameObject* MakeChild(tw::World& world, tw::GameObject* parent, std::string name);
// A trigger box (no rigidbody: the trains carry theirs) of `size` centred on the child's origin.
tw::GameObject* MakeVolume(tw::World& world, tw::GameObject* parent, std::string name, glm::vec3 size);

// Registers the item builders with the route builder and the crash handler with the train templates.
void RegisterTracksideItems();

// The posted number shown for a board whose scene value is `limit` (a board set to 10 posts 30).
int PostedLimit(float limit);

}  // namespace game
