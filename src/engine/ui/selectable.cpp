/*
 * Derives one visual state per control from its interactability and pointer flags, then turns it
 * into a colour factor for the target graphic. Pointer handlers record flags, and no colour
 * changes until CollectTints reads them and multiplies the result into a shared map. Enabling and
 * disabling clear the flags and register or unregister the control with the UI system.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace tw {

void MultiplyTint(UiTints& tints, const Graphic* graphic, glm::vec4 factor) {
    if (!graphic) return;
    // The first factor for a graphic is stored and later ones multiply it, so several controls can
    // tint one graphic in any order: 0.5 and then 0.5 gives 0.25.
    auto [it, fresh] = tints.try_emplace(graphic->id().Packed(), factor);
    if (!fresh) it->second *= factor;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(*gameObject());
}

Graphic* Selectable::EffectiveTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

// The order of the tests is the priority. A control the pointer leaves while holding it stays
// Pressed, because leaving clears only pointerInside_.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Select() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->SetSelected(gameObject());
}

void Selectable::OnEnable() {
    // Flags left from an earlier use would show the control as pressed or highlighted as soon as
    // it is enabled.
    pointerInside_ = pointerDown_ = false;
    if (UiSystem* ui = UiSystem::Of(world())) ui->RegisterControl(*this);
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    if (UiSystem* ui = UiSystem::Of(world())) ui->UnregisterControl(*this);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Select();
}

void Selectable::CollectTints(UiTints& tints) {
    if (transition != Transition::ColorTint) return;
    glm::vec4 c = colors.normalColor;
    switch (currentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The clamp comes after the multiplier, so 0.78 with a multiplier of 2 gives 1.56 and is
    // capped at 1.
    MultiplyTint(tints, EffectiveTargetGraphic(), glm::clamp(c * colors.colorMultiplier, 0.0f, 1.0f));
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

TW_COMPONENT(Selectable, tw::Component) {
    r.Field("interactable", &Selectable::interactable);
    r.Field("transition", &Selectable::transition);
    r.Field("colors", &Selectable::colors);
    r.Field("targetGraphic", &Selectable::targetGraphic);
    r.Method("SetInteractable", &Selectable::SetInteractable);
    r.Method("Select", &Selectable::Select);
}

TW_COMPONENT(Button, tw::Selectable) {
    r.Field("onClick", &Button::onClick);
    r.Method("Press", &Button::Press);
}

}  // namespace tw
