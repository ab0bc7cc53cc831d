// Toggle: an on/off control; a click flips `isOn` and raises onValueChanged(isOn). Its `graphic` (the
// check mark) shows only while it is on. ToggleGroup: toggles that name the same group are exclusive —
// turning one on turns the others off, and unless `allowSwitchOff` the last one on stays on.
#pragma once

#include <vector>

#include "engine/ui/selectable.h"

namespace tw {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The active, enabled toggles of this group, in hierarchy order.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    // Turns every toggle of the group off (raising their events), whatever allowSwitchOff says.
    void SetAllTogglesOff();
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    // Sets the state as code would (the group rules apply); raises onValueChanged when it changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData&) override { UserToggle(); }
    void OnSubmit() override { UserToggle(); }
    void OnEnable() override;
    void SyncFromFields() override;
    void CollectTints(UiTints& tints) override;

private:
    friend class ToggleGroup;
    void UserToggle();
    void Set(bool value, bool notify);

    bool notifiedIsOn_ = true;
};

}  // namespace tw
