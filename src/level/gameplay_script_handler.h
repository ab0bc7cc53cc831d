// Gameplay_Script_Handler: the controller of the gameplay scene, reached by every other component through
// the static `gsh`.
//
// This is its beginning: what the train walker needs from it — the level's route container and the speed
// readout. The level set-up, the score check and the real speed display join it later; until then
// `displaySpeed` only keeps the last value.
#pragma once

#include "engine/core/component.h"
#include "motion/path_nodes.h"

namespace game {

class Gameplay_Script_Handler : public tw::Component {
public:
    // The scene's level controller while one is awake; empty in scenes without one (the track builder).
    static tw::Ref<Gameplay_Script_Handler> gsh;

    // The level's route container: a locomotive created in the level starts on it.
    tw::Ref<Vantor::Trackwright::pathNodes> pathN;

    // Becomes `gsh`.
    void Awake() override;
    // Leaves `gsh` when it was this one.
    void OnDestroy() override;

    // The driven locomotive's speed in world units per second, reported every physics step.
    void displaySpeed(float speed);
    // The last reported speed (0 before the first report).
    float lastDisplayedSpeed() const { return lastDisplayedSpeed_; }

private:
    float lastDisplayedSpeed_ = 0.0f;
};

}  // namespace game
