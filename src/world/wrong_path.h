// The wrong-path crash, on the player's locomotive: entering a volume tagged "Train_Collided_TriggerFail"
// hides the driving buttons, sets off the explosion, stops the whole train and fails the level 2 s later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {

class WrongPath_FailEvent_Handler : public tw::Component {
public:
    // The explosion effect, copied into the scene at the crash.
    tw::Ref<tw::GameObject> explosionPrefab;
    // Where the copy is placed (world position and rotation).
    tw::Ref<tw::GameObject> explosionSpawnPoint;

    void OnTriggerEnter(tw::Collider& other) override;
    tw::Coroutine delayedLevelFailCall();

private:
    bool missingPrefab_ = false;
    bool missingSpawn_ = false;
    bool missingController_ = false;
};

}  // namespace game
