// Signals along the route: a signal shows one of its two lamp aspects (children 0 and 1); a trigger
// volume beside the track changes the aspect when the locomotive arrives (and brings in another train) or
// when the last wagon has passed; another volume switches a signal off altogether.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class Signal_Identifier : public tw::Component {
public:
    // 1 shows child 0 and hides child 1; 2 the reverse; anything else changes nothing.
    void changeSignal_Light(int temp);
};

class Signal_Identifier_EventManager : public tw::Component {
public:
    // The signal whose aspect this trigger changes (carries a Signal_Identifier).
    tw::Ref<tw::GameObject> signal;
    // The ambient train group made active when the locomotive reaches this trigger.
    tw::Ref<tw::GameObject> otherTrain;
    // true: reacts to the locomotive (aspect 1); false: to the last wagon (aspect 2).
    bool forSignals = false;

    void OnTriggerEnter(tw::Collider& other) override;

private:
    bool missingSignal_ = false;
    bool missingTrain_ = false;
};

class SignalDeactivator_Handler : public tw::Component {
public:
    // Hidden when the locomotive arrives.
    tw::Ref<tw::GameObject> signalToDeactivator;

    void OnTriggerEnter(tw::Collider& other) override;

private:
    bool missing_ = false;
};

}  // namespace game
