// Boarding: the people of a platform walk to the nearest door of the train standing there, wait on the
// platform's edge until that coach's doors are open, step in through the doorway and are gone (hidden
// inside). The doors part and the intermediate stop start it and read its progress for the display.
#pragma once

#include <glm/glm.hpp>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class BoardingPassenger : public tw::Component {
public:
    // The coach whose door this person boards by (its Animator's "open_trainDoors" opens the doors).
    tw::Ref<tw::GameObject> coach;
    // World places: on the platform's edge in front of the door, and inside the coach behind it.
    glm::vec3 doorstep{0.0f};
    glm::vec3 inside{0.0f};
    // Metres per second through the doorway.
    float stepSpeed = 0.9f;
    // Set once the person is inside (and hidden).
    bool aboard = false;

    void Update() override;

private:
    bool DoorsOpen() const;
    bool stepping_ = false;
};

namespace boarding {

// Sends every person of `group` (children with a waypoint mover) to the nearest coach door of the train
// led by `locomotive`, walking at `walkSpeed`, or hurrying so as to get there within `arriveWithin`
// seconds when that is above 0; the caller then starts their movers. A train without coaches (freight)
// leaves them as they are. Returns the number of people sent.
int Send(tw::GameObject* group, tw::GameObject* locomotive, float walkSpeed, float arriveWithin = 0.0f);

struct Progress {
    int aboard = 0;
    int total = 0;
    bool done() const { return aboard >= total; }
};
// How many of the people sent from `group` are aboard.
Progress Count(const tw::GameObject* group);

// Opens or closes the doors of every coach behind `locomotive` (their Animators' "open_trainDoors").
void OpenDoors(tw::GameObject* locomotive, bool open);

// Shows `sprite` on a door button: on its "Icon" child where it has one (the button keeps its own round
// face), else on the button itself.
void SetDoorIcon(tw::GameObject* button, tw::SpriteRef sprite);

}  // namespace boarding

}  // namespace game
