/*
 * Drives four small scene components. Two run an endless coroutine that toggles board objects on a
 * fixed beat, restarted on each enable; one turns its object every frame; the last keeps a
 * button's image and a lamp object in step with one bool. The registrations at the end bind the
 * fields and the button's method to names.
 */
#include "world/decorations.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {
namespace {

// An unset reference is skipped, so a component with only some of its boards set still blinks
// those.
void SetShown(const tw::Ref<tw::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

void lightseffect::OnEnable() {
    // A sequence left running while only the component was off is replaced, so one blinks at a time.
    if (!running_.IsNull()) StopCoroutine(running_);
    running_ = StartCoroutine(Blink());
}

tw::Coroutine lightseffect::Blink() {
    for (;;) {
        // All three switch before the wait, so they blink in unison with a period of 1.2 s.
        SetShown(Boards, true);
        SetShown(boards2, true);
        SetShown(boards3, true);
        co_await tw::WaitForSeconds(0.6f);
        SetShown(Boards, false);
        SetShown(boards2, false);
        SetShown(boards3, false);
        co_await tw::WaitForSeconds(0.6f);
    }
}

void lightseffect1::OnEnable() {
    if (!running_.IsNull()) StopCoroutine(running_);
    running_ = StartCoroutine(Blink());
}

tw::Coroutine lightseffect1::Blink() {
    for (;;) {
        SetShown(Boards, true);
        co_await tw::WaitForSeconds(0.6f);
        SetShown(Boards, false);
        co_await tw::WaitForSeconds(0.6f);
    }
}

void windmill::Update() {
    // Scaling by the frame time keeps the speed independent of frame rate: a 0.02 s frame turns it
    // 1 degree.
    transform()->Rotate(glm::vec3(50.0f * tw::Time::deltaTime(), 0, 0), tw::Space::Self);
}

void Lightson::Show(tw::UiImage* image) {
    if (_Onoffbutton) _Onoffbutton->targetGraphic = image;
    // Both images sit on the button; only the target one is drawn.
    if (_lightsonimage) _lightsonimage->SetEnabled(image == _lightsonimage.get());
    if (_lightsoffimage) _lightsoffimage->SetEnabled(image == _lightsoffimage.get());
}

void Lightson::Start() {
    Show(_lightsonimage.get());
}

void Lightson::lights_onoff() {
    Show(_islights_On ? _lightsoffimage.get() : _lightsonimage.get());
    _islights_On = !_islights_On;
    // The lamp takes the value just flipped above. The tag is looked up on each press, and if no
    // object or child is found, the image and the flag have still changed.
    if (tw::GameObject* head = tw::FindWithTag("HeadLight"))
        if (tw::Transform* lamp = head->transform()->GetChild(0)) lamp->gameObject()->SetActive(_islights_On);
}

TW_COMPONENT(lightseffect, tw::Component) {
    r.Field("Boards", &lightseffect::Boards);
    r.Field("boards2", &lightseffect::boards2);
    r.Field("boards3", &lightseffect::boards3);
}
TW_COMPONENT(lightseffect1, tw::Component) {
    r.Field("Boards", &lightseffect1::Boards);
}
TW_COMPONENT(windmill, tw::Component) {}
TW_COMPONENT(Lightson, tw::Component) {
    r.Field("_lightsonimage", &Lightson::_lightsonimage);
    r.Field("_lightsoffimage", &Lightson::_lightsoffimage);
    r.Field("_islights_On", &Lightson::_islights_On);
    r.Field("_Onoffbutton", &Lightson::_Onoffbutton);
    r.Method("lights_onoff", &Lightson::lights_onoff);
}

}  // namespace game
