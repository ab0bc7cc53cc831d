// The two click bridges of the track-builder scenes: a click sends a message by method name, with the
// clicked object as its argument, to a receiver (as a rule the object tagged "GameController").
//
// KXUIButtonMessageForUUI sits on on-screen buttons (pointer clicks of the user interface);
// OnMouseEventController on scene objects with a collider, such as the editor's grid tiles (pointer presses
// seen through the main camera).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"

namespace Vantor::Trackwright {

class KXUIButtonMessageForUUI final : public tw::Component, public tw::IPointerClickHandler {
public:
    enum class _EventType { click = 0, buttUP = 1, ButtDown = 2 };
    TW_NESTED_ENUM(_EventType, "click", "buttUP", "ButtDown")

    // Only `click` sends; the other two are kept for scenes that name them.
    _EventType useEvent = _EventType::click;
    tw::Ref<tw::GameObject> toSendGameObject;
    std::string toSendGameObjectTag = "GameController";
    // Send to the receiver and all its children.
    bool includeChildren = false;
    std::string functionToCall = "myFunction";
    // Find the receiver by tag before the first frame; with `recursiveFinding` once a second until found.
    bool wantAutoFind = false;
    bool recursiveFinding = false;

    void Start() override;
    void OnPointerClick(tw::PointerEventData& eventData) override;

    void setTargetUGUI(tw::GameObject* receiver) { toSendGameObject = receiver; }
    // The tap feedback (a copy of the built-in "tap" object, when there is one) and the message.
    void clickCall();
    // Looks for the receiver by tag; stops repeating once found.
    void recursiveController();
};

class OnMouseEventController final : public tw::Component {
public:
    std::string receiverMessageTag = "GameController";
    tw::Ref<tw::GameObject> receiverGameObject;
    // Send to every object with the tag (found before the first frame) instead of one receiver.
    bool multiObjectMessage = false;
    std::string functionToCall = "gotButtonClick";
    // 0: a receiver without the method logs an error; 1: it is ignored.
    int sendMessageOption = 0;
    // Presses send nothing while false (the editor clears it while a settings panel is open).
    bool enabledCall = true;

    void Start() override;
    void OnMouseDown() override;
    // The press as the engine delivers it, for callers that have no pointer (tests, the console).
    void Press() { OnMouseDown(); }

private:
    std::vector<tw::Ref<tw::GameObject>> GOList;
};

}  // namespace Vantor::Trackwright
