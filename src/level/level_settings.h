// LevelSettings: on the level object, the level's own tuning as its route file gives it
// (assets/levels/level<N>.route, docs/routes.md). The route builder writes it; the level controller reads
// it when the level starts; a level object without one plays with the defaults below. (The countdown and
// the objective are route statements too; the scene generator copies them into the controller's lists.)
#pragma once

#include "engine/core/component.h"

namespace game {

class LevelSettings : public tw::Component {
public:
    // Rain, the water overlay and fog (`water yes`, or `weather rain`).
    bool water = false;
    // The time of day (`time`): 0 day, 1 dawn, 2 evening, 3 night; and the weather (`weather`): 0 clear,
    // 1 overcast, 2 rain, 3 fog. The world's LevelSky on the level object sets the sky from them.
    int timeOfDay = 0;
    int weather = 0;
    // The level's countdown in seconds: a dawn or an evening runs its course over about this long.
    float countdown = 180.0f;
    // The sun's angles in degrees when the level sets them (`sun pitch= yaw=`); otherwise the scene's sun.
    bool turnsSun = false;
    float sunPitch = 0.0f;
    float sunYaw = 0.0f;
    // Seconds for the opening station's doors to open, and again for the boarding (`boarding=`).
    float boardingSeconds = 4.0f;
    // The stop handler's slot the level's intermediate stop fills (`slot=`); -1: none.
    int stopSlot = -1;
};

}  // namespace game
