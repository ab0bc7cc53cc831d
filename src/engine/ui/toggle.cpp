/*
 * Keeps on/off controls and their optional groups consistent. Clicks, setters and direct field
 * writes meet in Toggle::Set, which applies the group rule, records the state and then raises the
 * event. A group stores no member list: it searches the world for toggles that refer to it on each
 * query.
 */
#include "engine/ui/toggle.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace tw {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    if (!world()) return out;
    for (Toggle* t : world()->FindObjectsOfType<Toggle>())
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : Toggles()) {
        // Written directly because Set would keep the last toggle on. The event depends on the
        // notified state, so a toggle last announced as off stays silent.
        t->isOn = false;
        if (t->notifiedIsOn_) {
            t->notifiedIsOn_ = false;
            t->onValueChanged.Invoke(false);
        }
    }
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle on in a group that may not be empty stays on.
    if (grouped && !value && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->Toggles())
            if (t != this && t->isOn) otherOn = true;
        if (!otherOn) value = true;
    }
    // Must be stored before the others are switched off: their own Set calls look for another
    // toggle that is on, and finding this one lets them go off.
    isOn = value;
    const bool changed = value != notifiedIsOn_;
    notifiedIsOn_ = value;
    if (grouped && value)
        for (Toggle* t : g->Toggles())
            if (t != this && t->isOn) t->Set(false, notify);
    // Comes last, so the events of toggles switched off by this one are raised before its own.
    if (changed && notify) onValueChanged.Invoke(value);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::UserToggle() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    notifiedIsOn_ = isOn;
}

void Toggle::SyncFromFields() {
    // If a forbidden switch-off was written to the field, Set restores true, which equals the
    // notified state, so no event follows.
    if (isOn != notifiedIsOn_) Set(isOn, true);
}

void Toggle::CollectTints(UiTints& tints) {
    Selectable::CollectTints(tints);
    // Zero alpha hides the graphic without disabling it, and multiplying keeps it hidden whatever
    // other tints it receives.
    if (!isOn) MultiplyTint(tints, graphic.get(), glm::vec4(1, 1, 1, 0));
}

TW_COMPONENT(ToggleGroup, tw::Component) {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    r.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

TW_COMPONENT(Toggle, tw::Selectable) {
    r.Field("isOn", &Toggle::isOn);
    r.Field("graphic", &Toggle::graphic);
    r.Field("group", &Toggle::group);
    r.Field("onValueChanged", &Toggle::onValueChanged);
    r.Method("SetIsOn", &Toggle::SetIsOn);
    r.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace tw
