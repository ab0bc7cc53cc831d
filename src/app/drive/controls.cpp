/*
 * Turns the bot's Commands into touches and key changes. Bind must succeed first, since it finds
 * the UI system and the controls; Apply then runs once per frame, comparing the commands with what
 * is already held, and Release undoes whatever is still down.
 */
#include "app/drive/controls.h"

#include <cmath>

#include "app/drive/display_reader.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "engine/ui/ui_system.h"

namespace app::drive {
using namespace tw;

bool Controls::Bind(World& world, std::string& error) {
    ui_ = UiSystem::Of(&world);
    if (!ui_) return error = "no user-interface system to give the bot's touches to", false;
    GameObject* accelerator = FindInScene(world, "/Canvas/DrivingDisplay/gp_1/Accelerator");
    throttle_ = accelerator ? accelerator->GetComponent<Slider>() : nullptr;
    objectiveOk_ = FindInScene(world, "/Canvas/Dialogs/ObjectiveDialog/Panel/OkButton");
    openDoor_ = FindInScene(world, "/Canvas/DrivingDisplay/OpenDoorButton");
    otherDoor_ = FindInScene(world, "/Canvas/DrivingDisplay/OtherDoorButton");
    if (!throttle_ || !objectiveOk_ || !openDoor_ || !otherDoor_)
        return error = "the driving display lacks the throttle, the objective's OK or a door button", false;
    return true;
}

// Sends a key only when its state changes, and `held` remembers what was last sent.
void Controls::Hold(const char* key, bool down, bool& held) {
    if (down == held) return;
    Platform().SetKey(key, down);
    held = down;
}

// Does only the press; pointerDown_ keeps the spot for the release in the next Apply. A hidden
// button gets no press, so the caller has to ask again.
void Controls::Click(GameObject* button) {
    if (!button || !button->activeInHierarchy()) return;
    std::optional<glm::vec2> at = ui_->ScreenPointOf(*button);
    if (!at) return;
    ui_->PointerMove(*at);
    ui_->PointerDown(*at);
    pointerDown_ = at;
}

void Controls::Apply(const Commands& c) {
    // The release of last frame's press comes first: together they make the click.
    const bool releasing = pointerDown_.has_value();
    if (releasing) {
        ui_->PointerUp(*pointerDown_);
        pointerDown_.reset();
    }
    Slider* slider = throttle_.get();
    // A hidden slider is not touched.
    const bool sliderShown = slider && slider->gameObject()->activeInHierarchy();
    // The brake empties the throttle handle itself; the handle is left alone while it is held.
    if (sliderShown && !c.brake && std::fabs(slider->value - c.throttle) > 1e-6f)
        ui_->SetSliderValue(*slider, c.throttle);
    Hold("Space", c.brake, brakeHeld_);
    Hold("Left", c.lever < 0, leftHeld_);
    Hold("Right", c.lever > 0, rightHeld_);
    // The horn is a press: down for one frame, up the next.
    Hold("H", c.horn && !hornHeld_, hornHeld_);
    // No new press in a releasing frame, and the request is not stored: a press asked for in three
    // frames running gives down, up, down.
    if (!releasing && c.press != Button::None) {
        GameObject* target = c.press == Button::ObjectiveOk ? objectiveOk_.get()
                             : c.press == Button::OpenDoor  ? openDoor_.get()
                                                            : otherDoor_.get();
        Click(target);
    }
}

// Can be repeated or run before Bind, because it acts only on what is recorded as down.
void Controls::Release() {
    if (pointerDown_ && ui_) ui_->PointerUp(*pointerDown_);
    pointerDown_.reset();
    Hold("Space", false, brakeHeld_);
    Hold("Left", false, leftHeld_);
    Hold("Right", false, rightHeld_);
    Hold("H", false, hornHeld_);
}

}  // namespace app::drive
