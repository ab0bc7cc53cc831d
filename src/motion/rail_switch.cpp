#include "motion/rail_switch.h"

#include "engine/core/world.h"

namespace Vantor::Trackwright {

void KXRotateRailSwitch::Start() {
    anim = GetComponent<tw::Animator>();
    if (!useManualSwitching)
        if (tw::GameObject* canvas = controlCanvas.get()) canvas->SetActive(false);
}

void KXRotateRailSwitch::goyRailSwitchButton(tw::GameObject* go) {
    if (switchState == SwitchState::GoAhead) {
        ShowImage(go, imageGoTurn);
        switchState = SwitchState::GoTurn;
        Trigger(goTurnHash);
    } else {
        ShowImage(go, imageGoAhead);
        Trigger(goStraightHash);
        switchState = SwitchState::GoAhead;
    }
}

void KXRotateRailSwitch::goyRailSwitchButton(tw::GameObject* go, bool /*isRemoteCommand*/) {
    goyRailSwitchButton(go);
}

void KXRotateRailSwitch::goTurnSwitch() {
    Trigger(goTurnHash);
    switchState = SwitchState::GoTurn;
    ShowImage(OwnButton(), imageGoTurn);
}

void KXRotateRailSwitch::goStraightSwitch() {
    Trigger(goStraightHash);
    switchState = SwitchState::GoAhead;
    ShowImage(OwnButton(), imageGoAhead);
}

tw::GameObject* KXRotateRailSwitch::OwnButton() const {
    tw::GameObject* canvas = controlCanvas.get();
    if (!canvas) return nullptr;
    tw::Transform* first = canvas->transform()->GetChild(0);
    return first ? first->gameObject() : nullptr;
}

void KXRotateRailSwitch::ShowImage(tw::GameObject* button, const tw::SpriteRef& sprite) {
    // Buttons have no image component yet: the switch remembers what it would show, and where.
    shownImage_ = sprite;
    shownOn_ = button;
}

void KXRotateRailSwitch::Trigger(int hash) {
    // A switch thrown before its Start (by the station panel during assembly) still animates.
    if (!anim) anim = GetComponent<tw::Animator>();
    if (tw::Animator* a = anim.get()) a->SetTrigger(hash);
}

TW_COMPONENT(KXRotateRailSwitch, tw::Component) {
    r.Field("switchState", &KXRotateRailSwitch::switchState);
    r.Field("imageGoAhead", &KXRotateRailSwitch::imageGoAhead);
    r.Field("imageGoTurn", &KXRotateRailSwitch::imageGoTurn);
    r.Field("useManualSwitching", &KXRotateRailSwitch::useManualSwitching);
    r.Field("controlCanvas", &KXRotateRailSwitch::controlCanvas);
    r.Method("goyRailSwitchButton", static_cast<void (KXRotateRailSwitch::*)(tw::GameObject*)>(
                                        &KXRotateRailSwitch::goyRailSwitchButton));
    r.Method("goyRailSwitchButton", static_cast<void (KXRotateRailSwitch::*)(tw::GameObject*, bool)>(
                                        &KXRotateRailSwitch::goyRailSwitchButton));
    r.Method("goTurnSwitch", &KXRotateRailSwitch::goTurnSwitch);
    r.Method("goStraightSwitch", &KXRotateRailSwitch::goStraightSwitch);
    r.Method("shownImage", &KXRotateRailSwitch::shownImage);
}

}  // namespace Vantor::Trackwright
