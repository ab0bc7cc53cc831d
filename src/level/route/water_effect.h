// The water levels' weather: rain falling around whichever camera is drawing, with a light mist.
#pragma once

#include "engine/core/component.h"

namespace tw {
class World;
class GameObject;
}  // namespace tw

namespace game::route {

// Keeps its object centred (on the ground plane) under the first drawing camera each frame, so the
// rain around it goes wherever the player looks from.
class WaterEffectFollower : public tw::Component {
public:
    void LateUpdate() override;
};

// The "Scenery/WaterEffect" template: streaks of rain in a ring around the follower, falling on a loop.
tw::GameObject* MakeWaterEffect(tw::World& world);

}  // namespace game::route
