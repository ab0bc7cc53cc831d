// The one way rail motion reaches up to a level controller: the level fills this in when its controller
// wakes and clears it when the controller goes, so the walker never includes the level's code.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "motion/path_nodes.h"

namespace Vantor::Trackwright {

struct LevelLink {
    // The scene's level controller while one is awake; empty in scenes without one (the track builder).
    tw::Ref<tw::Component> controller;
    // The level's route container: a locomotive created in the level starts on it.
    std::function<tw::Ref<pathNodes>()> route;
    // The driven locomotive's speed in world units per second, reported every physics step.
    std::function<void(float)> displaySpeed;
};

// The link of the running scene. Read it only while `controller` is alive.
LevelLink& CurrentLevel();

}  // namespace Vantor::Trackwright
