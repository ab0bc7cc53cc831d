/*
 * Turns pointer clicks and presses into messages sent by method name. In both components Start
 * settles who receives and the click handler later only reads the stored reference, so a click
 * with no receiver sends nothing. The argument is the id of the clicked object, not a pointer to
 * it.
 */
#include "trackbuilder/ui_bridges.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace Vantor::Trackwright {

// Without wantAutoFind the receiver stays as the scene or setTargetUGUI left it. The repeating
// search makes its first try after one second, so clicks before then use whatever was set earlier.
void KXUIButtonMessageForUUI::Start() {
    if (!wantAutoFind) return;
    if (recursiveFinding)
        InvokeRepeating("recursiveController", 1.0f, 1.0f);
    else
        toSendGameObject = tw::FindWithTag(toSendGameObjectTag);
}

// Each try overwrites the receiver, even with null, so one assigned by hand during the search does
// not last.
void KXUIButtonMessageForUUI::recursiveController() {
    toSendGameObject = tw::FindWithTag(toSendGameObjectTag);
    if (toSendGameObject) CancelInvoke("recursiveController");
}

void KXUIButtonMessageForUUI::OnPointerClick(tw::PointerEventData&) {
    if (useEvent == _EventType::click) clickCall();
}

// Does not look at useEvent; that filter sits in OnPointerClick, so a direct call sends in any
// mode. The tap copy comes before the receiver check and therefore appears even when nobody is
// listening.
void KXUIButtonMessageForUUI::clickCall() {
    tw::World* world = gameObject()->world();
    if (world->templates().Has("tap"))
        if (tw::GameObject* tap = world->templates().Find("tap")) world->Instantiate(*tap);
    tw::GameObject* receiver = toSendGameObject.get();
    if (!receiver) return;
    const tw::Value self(gameObject()->id());
    if (includeChildren)
        receiver->BroadcastMessage(functionToCall, self);
    else
        receiver->SendMessage(functionToCall, self);
}

void OnMouseEventController::Start() {
    if (multiObjectMessage) {
        // The list is a snapshot: objects given the tag after Start get no message.
        GOList.clear();
        for (tw::GameObject* g : tw::FindGameObjectsWithTag(receiverMessageTag)) GOList.emplace_back(g);
    } else if (!receiverGameObject) {
        receiverGameObject = tw::FindWithTag(receiverMessageTag);
    }
}

void OnMouseEventController::OnMouseDown() {
    if (!enabledCall) return;
    const tw::Value self(gameObject()->id());
    const auto option = sendMessageOption == 0 ? tw::SendMessageOptions::RequireReceiver
                                               : tw::SendMessageOptions::DontRequireReceiver;
    if (multiObjectMessage) {
        for (const auto& g : GOList)
            if (tw::GameObject* receiver = g.get()) receiver->SendMessage(functionToCall, self, option);
    } else if (tw::GameObject* receiver = receiverGameObject.get()) {
        receiver->SendMessage(functionToCall, self);
    }
}

TW_COMPONENT(KXUIButtonMessageForUUI, tw::Component) {
    using T = KXUIButtonMessageForUUI;
    r.Field("useEvent", &T::useEvent);
    r.Field("toSendGameObject", &T::toSendGameObject);
    r.Field("toSendGameObjectTag", &T::toSendGameObjectTag);
    r.Field("includeChildren", &T::includeChildren);
    r.Field("functionToCall", &T::functionToCall);
    r.Field("wantAutoFind", &T::wantAutoFind);
    r.Field("recursiveFinding", &T::recursiveFinding);
    r.Method("setTargetUGUI", &T::setTargetUGUI);
    r.Method("clickCall", &T::clickCall);
    // This name must match the string given to InvokeRepeating and CancelInvoke.
    r.Method("recursiveController", &T::recursiveController);
}

TW_COMPONENT(OnMouseEventController, tw::Component) {
    using T = OnMouseEventController;
    r.Field("receiverMessageTag", &T::receiverMessageTag);
    r.Field("receiverGameObject", &T::receiverGameObject);
    r.Field("multiObjectMessage", &T::multiObjectMessage);
    r.Field("functionToCall", &T::functionToCall);
    r.Field("sendMessageOption", &T::sendMessageOption);
    r.Field("enabledCall", &T::enabledCall);
    r.Method("Press", &T::Press);
}

}  // namespace Vantor::Trackwright
