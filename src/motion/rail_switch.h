// KXRotateRailSwitch: the state of one set of points (straight on or turning), the animation of its moving
// rails and the picture on the switch's own on-screen button.
//
// The train walker reads `switchState` when it enters the points at the common end and forces the state when
// it enters from a one-track end; the station panel and the switch's own button toggle it. The block template
// puts the component on an object with an Animator whose triggers "goTurn" and "goStraight" swing the blades.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace Vantor::Trackwright {

class KXRotateRailSwitch final : public tw::Component {
public:
    enum class SwitchState { GoAhead = 0, GoTurn = 1 };
    TW_NESTED_ENUM(SwitchState, "GoAhead", "GoTurn")

    // Payload of the message "updateSwitchRotaion" a locomotive sends when it forces a switch.
    struct SwitchMessageStruct {
        SwitchState switchState = SwitchState::GoAhead;
        // The root object of the set of points ("railBlock_" + tile index in the track builder).
        tw::Ref<tw::GameObject> senderGameObject;
    };

    SwitchState switchState = SwitchState::GoAhead;
    tw::SpriteRef imageGoAhead;
    tw::SpriteRef imageGoTurn;
    // Whether the switch's own on-screen button is offered; without it only the walker and the station
    // panel change the switch.
    bool useManualSwitching = true;
    // Holds the switch's own button (the first Button below it).
    tw::Ref<tw::Canvas> controlCanvas;

    // Takes the animator on the own object; disables the control canvas when manual switching is off.
    void Start() override;
    // Keeps the own button over the switch on screen (seen through the main camera).
    void LateUpdate() override;

    // Toggles the switch and shows the new state on `go` (the clicked button). Safe with a null `go`.
    void goyRailSwitchButton(tw::GameObject* go);
    // The same toggle when the station panel asks; `isRemoteCommand` changes nothing.
    void goyRailSwitchButton(tw::GameObject* go, bool isRemoteCommand);
    // Forces the turning state (fires "goTurn" even when already turning) and updates the own button.
    void goTurnSwitch();
    // Forces the straight state (fires "goStraight" even when already straight) and updates the own button.
    void goStraightSwitch();

    // The sprite the switch last put on a button, and that button; empty before the first change.
    const tw::SpriteRef& shownImage() const { return shownImage_; }
    tw::GameObject* shownOn() const { return shownOn_.get(); }

private:
    // The object of the first Button inside the control canvas, or nullptr.
    tw::GameObject* OwnButton() const;
    void ShowImage(tw::GameObject* button, const tw::SpriteRef& sprite);
    void Trigger(int hash);

    tw::Ref<tw::Animator> anim;
    int goTurnHash = tw::Animator::StringToHash("goTurn");
    int goStraightHash = tw::Animator::StringToHash("goStraight");
    tw::SpriteRef shownImage_;
    tw::Ref<tw::GameObject> shownOn_;
};

}  // namespace Vantor::Trackwright

template <>
struct tw::TypeTraits<Vantor::Trackwright::KXRotateRailSwitch::SwitchMessageStruct> {
    static TypeDesc Make() {
        using S = Vantor::Trackwright::KXRotateRailSwitch::SwitchMessageStruct;
        return StructDesc<S>("SwitchMessageStruct")
            .Field("switchState", &S::switchState)
            .Field("senderGameObject", &S::senderGameObject)
            .Done();
    }
};
