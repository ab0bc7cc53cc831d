/*
 * Changes signals as trains enter trigger volumes. The event manager turns the entering object's
 * tag and its own mode into an aspect, which the signal shows by activating one of its two lamp
 * children. A separate trigger hides a signal object completely. Unset references are logged once
 * per field and that step is skipped.
 */
#include "world/signals.h"

#include "engine/physics/collider.h"
#include "motion/spline_walker.h"
#include "world/missing_reference.h"

namespace game {

void Signal_Identifier::changeSignal_Light(int temp) {
    // Rejected before either lamp is touched, so an unknown value leaves the current aspect
    // showing.
    if (temp != 1 && temp != 2) return;
    tw::Transform* t = transform();
    if (tw::Transform* a = t->GetChild(0)) a->gameObject()->SetActive(temp == 1);
    if (tw::Transform* b = t->GetChild(1)) b->gameObject()->SetActive(temp == 2);
}

void Signal_Identifier_EventManager::OnTriggerEnter(tw::Collider& other) {
    tw::GameObject* entering = other.gameObject();
    int aspect = 0;
    if (entering->CompareTag("Player") && forSignals) {
        aspect = 1;
    } else if (entering->CompareTag("trainVagon") && !forSignals) {
        auto* walker = entering->GetComponent<Vantor::Trackwright::SplineWalker>();
        // Other wagons leave aspect at 0, so the signal waits for the tail of the train.
        if (walker && walker->isLastVagon) aspect = 2;
    }
    if (aspect == 0) return;
    auto* id = signal ? signal->GetComponent<Signal_Identifier>() : nullptr;
    if (id)
        id->changeSignal_Light(aspect);
    else
        MissingReference(*this, "Signal_Identifier_EventManager", "signal", missingSignal_);
    // Runs even when the signal was missing above, so the other train still appears.
    if (aspect == 1) {
        if (otherTrain)
            otherTrain->SetActive(true);
        else
            MissingReference(*this, "Signal_Identifier_EventManager", "otherTrain", missingTrain_);
    }
}

void SignalDeactivator_Handler::OnTriggerEnter(tw::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (!signalToDeactivator) {
        MissingReference(*this, "SignalDeactivator_Handler", "signalToDeactivator", missing_);
        return;
    }
    signalToDeactivator->SetActive(false);
}

TW_COMPONENT(Signal_Identifier, tw::Component) {
    r.Method("changeSignal_Light", &Signal_Identifier::changeSignal_Light);
}

TW_COMPONENT(Signal_Identifier_EventManager, tw::Component) {
    r.Field("signal", &Signal_Identifier_EventManager::signal);
    r.Field("otherTrain", &Signal_Identifier_EventManager::otherTrain);
    r.Field("forSignals", &Signal_Identifier_EventManager::forSignals);
}

TW_COMPONENT(SignalDeactivator_Handler, tw::Component) {
    r.Field("signalToDeactivator", &SignalDeactivator_Handler::signalToDeactivator);
}

}  // namespace game
