// LevelStop: on an intermediate stop's volume, what the level controller hands to PickUp_SecondStage for
// the level's stop slot: the people waiting there and the board that holds the train.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class LevelStop : public tw::Component {
public:
    tw::Ref<tw::GameObject> passengers;
    tw::Ref<tw::GameObject> endStopper;
};

// StationName: on the volume of a stop or of the final station, the platform's name, for the driving
// display ("NEXT STOP Millbrook 350 m").
class StationName : public tw::Component {
public:
    std::string name;
};

}  // namespace game
