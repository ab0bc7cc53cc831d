// LevelSettings: on the level object, the level's own tuning as its route file gives it
// (assets/levels/level<N>.route, docs/routes.md). The route builder writes it; the level controller reads
// it when the level starts; a level object without one plays with the defaults below. (The countdown and
// the objective are route statements too; the scene generator copies them into the controller's lists.)
#pragma once

#include "engine/core/component.h"

namespace game {

class LevelSettings : public tw::Component {
public:
    // Rain, the water overlay and fog (`water yes`).
    bool water = false;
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
