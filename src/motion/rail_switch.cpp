#include "motion/rail_switch.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Vantor::Trackwright {

void KXRotateRailSwitch::Start() {
    anim = GetComponent<tw::Animator>();
    if (!useManualSwitching)
        if (tw::Canvas* canvas = controlCanvas.get()) canvas->SetEnabled(false);
}

namespace {

// A camera that shows the rails on the whole screen: the main camera when it does, else the last drawn
// of the others (an overlay such as the track builder's station panel sees only its own layer, and
// places nothing).
bool ShowsRails(const tw::Camera& c) {
    return (c.cullingMask & 1) != 0 && c.rect.z >= 0.99f && c.rect.w >= 0.99f;
}

tw::Camera* RailsCamera() {
    tw::Camera* main = tw::Camera::main();
    if (main && ShowsRails(*main)) return main;
    tw::Camera* best = nullptr;
    for (tw::Camera* c : tw::Camera::allCameras())
        if (ShowsRails(*c) && (!best || c->depth >= best->depth)) best = c;
    return best;
}

}  // namespace

void KXRotateRailSwitch::LateUpdate() {
    tw::Canvas* canvas = controlCanvas.get();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    tw::GameObject* button = OwnButton();
    tw::Camera* camera = RailsCamera();
    auto* rect = button ? button->GetComponent<tw::RectTransform>() : nullptr;
    if (!rect || !camera) return;
    const tw::ScreenInfo s = tw::Platform().Screen();
    const glm::vec2 screen(float(std::max(1, s.width)), float(std::max(1, s.height)));
    glm::vec3 at = camera->WorldToScreenPoint(transform()->position() + glm::vec3(0.0f, 2.5f, 0.0f), screen);
    // Behind the camera the button goes out of sight rather than mirrored onto the screen.
    if (at.z <= 0.0f) at = glm::vec3(-10000.0f, -10000.0f, 0.0f);
    // The button is anchored at the canvas's lower-left corner, in canvas units.
    const glm::vec2 want = glm::vec2(at) / canvas->ScaleFactorFor(screen);
    if (rect->anchoredPosition != want) rect->anchoredPosition = want;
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
    tw::Canvas* canvas = controlCanvas.get();
    if (!canvas) return nullptr;
    tw::Button* button = canvas->gameObject()->GetComponentInChildren<tw::Button>();
    return button ? button->gameObject() : nullptr;
}

// The sprite and target are recorded even when `button` is null or has no image, so shownImage()
// still follows the state.
void KXRotateRailSwitch::ShowImage(tw::GameObject* button, const tw::SpriteRef& sprite) {
    shownImage_ = sprite;
    shownOn_ = button;
    if (button)
        if (auto* image = button->GetComponent<tw::UiImage>()) image->sprite = sprite;
}

void KXRotateRailSwitch::Trigger(int hash) {
    // A switch thrown before its Start (by the station panel during assembly) still animates.
    if (!anim) anim = GetComponent<tw::Animator>();
    // Without an animator only the swing is lost; the callers set the state regardless.
    if (tw::Animator* a = anim.get()) a->SetTrigger(hash);
}

TW_COMPONENT(KXRotateRailSwitch, tw::Component) {
    r.Field("switchState", &KXRotateRailSwitch::switchState);
    r.Field("imageGoAhead", &KXRotateRailSwitch::imageGoAhead);
    r.Field("imageGoTurn", &KXRotateRailSwitch::imageGoTurn);
    r.Field("useManualSwitching", &KXRotateRailSwitch::useManualSwitching);
    r.Field("controlCanvas", &KXRotateRailSwitch::controlCanvas);
    // The cast picks one overload, since the bare name would be ambiguous.
    r.Method("goyRailSwitchButton", static_cast<void (KXRotateRailSwitch::*)(tw::GameObject*)>(
                                        &KXRotateRailSwitch::goyRailSwitchButton));
    r.Method("goyRailSwitchButton", static_cast<void (KXRotateRailSwitch::*)(tw::GameObject*, bool)>(
                                        &KXRotateRailSwitch::goyRailSwitchButton));
    r.Method("goTurnSwitch", &KXRotateRailSwitch::goTurnSwitch);
    r.Method("goStraightSwitch", &KXRotateRailSwitch::goStraightSwitch);
    r.Method("shownImage", &KXRotateRailSwitch::shownImage);
}

}  // namespace Vantor::Trackwright
