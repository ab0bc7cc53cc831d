// Name lookups over the whole scene, as the track-builder controllers find their objects.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

// The first object named exactly `name`, in hierarchy order: an active one if any, else an inactive one.
tw::GameObject* FindObjectNamed(std::string_view name);
// The first object named `name` below `root` (depth-first, inactive included), or nullptr.
tw::GameObject* FindChildNamed(tw::GameObject* root, std::string_view name);
// The text after the first "_" (empty when there is none).
std::string AfterFirstUnderscore(std::string_view name);

}  // namespace Vantor::Trackwright
