// The stops of a route and what happens there.
//   LevelCompleteCall_Handler (on the locomotive): standing below 0.5 in a "LevelComplete_Call" volume
//     completes the level 2 s later; in a "Train_Stop" volume it halts the train for boarding.
//   PickUp_SecondStage (on the level controller's object): the intermediate stop's door button.
//   StopTrain_Movement (on a trigger volume): a "Player" entering stops the train dead.
//   CutScene_CompleteDoor_Enabler: the end of the opening cut scene shows the door button.
//   AnimationEndEvent: sends a message once its object's Animator has played a state to the end (the
//     engine's Animator has no events of its own); the cut scene uses it to call doorEnabler.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {

class LevelCompleteCall_Handler : public tw::Component {
public:
    bool once = false;

    void OnTriggerStay(tw::Collider& other) override;
    tw::Coroutine delayedLevel_Complete();
    tw::Coroutine delayedPickUpStation_Init(tw::GameObject* temp);
};

class PickUp_SecondStage : public tw::Component {
public:
    std::vector<tw::Ref<tw::GameObject>> endStopper;
    std::vector<tw::Ref<tw::GameObject>> trainStop_Person;
    std::vector<tw::Ref<tw::GameObject>> trainSec_Stops;
    tw::Ref<tw::GameObject> doorOpen;
    int selectedlevel = 0;
    bool doorOpened = false;

    void trainStopped_PeopleInit();
    tw::Coroutine delayedDisabler();
};

class StopTrain_Movement : public tw::Component {
public:
    tw::Ref<tw::GameObject> trainEngine;

    void Start() override;
    void OnTriggerEnter(tw::Collider& other) override;
};

class CutScene_CompleteDoor_Enabler : public tw::Component {
public:
    void doorEnabler();
};

class AnimationEndEvent : public tw::Component {
public:
    // The state whose end raises the message ("" = whatever state plays).
    std::string state;
    // Method sent to this object's components.
    std::string method = "doorEnabler";
    // Seconds after enabling when the message goes at the latest (0: only at the state's end).
    float fallbackSeconds = 0.0f;

    void OnEnable() override;
    void Update() override;

private:
    bool sent_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace game
