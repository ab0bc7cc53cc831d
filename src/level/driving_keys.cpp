/*
 * Update polls the keys and passes them on to the same HUD and controller methods the screen
 * controls have. Throttle moves by a rate while held, brake and junction remember their last state
 * so the HUD is called only on a change, and the remaining keys act once per press.
 */
#include "level/driving_keys.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/core/time.h"
#include "engine/platform/services.h"
#include "engine/ui/selectable.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"

namespace game {

namespace {

bool Held(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (tw::Platform().GetKey(n)) return true;
    return false;
}

bool Pressed(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (tw::Platform().GetKeyDown(n)) return true;
    return false;
}

bool Shown(const tw::GameObject* g) {
    return g && g->activeInHierarchy();
}

}  // namespace

void DrivingKeys::Update() {
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    HUD* h = hud.get();
    if (!gsh || !h) return;
    tw::Slider* accel = h->accel_Slider.get();
    const bool driving = accel && Shown(accel->gameObject());

    if (driving) {
        // Unscaled time keeps the throttle's pace the same whatever the time scale.
        const float dt = tw::Time::unscaledDeltaTime();
        float v = accel->value;
        if (Held({"Up", "W", "PadUp", "PadRT"})) v += throttleRate * dt;
        if (Held({"Down", "S", "PadDown", "PadLT"})) v -= throttleRate * dt;
        v = std::clamp(v, 0.0f, 1.0f);
        // Holding Up at 1.0 clamps back to 1.0, so SetValue is not called again every frame.
        if (v != accel->value) accel->SetValue(v);
    }

    // Since driving is part of the state, hiding the slider with the key still down also sends the
    // release.
    const bool brake = driving && Held({"Space", "B", "PadB"});
    if (brake && !brakeHeld_) h->applyBrakes_Down();
    if (!brake && brakeHeld_) h->applyBrakes_Up();
    brakeHeld_ = brake;

    const bool junctionShown = h->leftRight_scroll && Shown(h->leftRight_scroll->gameObject());
    // Left and right held together cancel to 0, the same as letting go; so does the scrollbar
    // being hidden.
    int junction = 0;
    if (junctionShown && Held({"Left", "A", "PadLeft"})) junction -= 1;
    if (junctionShown && Held({"Right", "D", "PadRight"})) junction += 1;
    if (junction != junctionHeld_) {
        if (junction == 0)
            h->scrollBar_Up();
        else
            h->setJunction(junction < 0 ? 0.0f : 1.0f);
        junctionHeld_ = junction;
    }

    if (Pressed({"H", "PadY"}) && Shown(gsh->HornButton.get())) gsh->playHorn_Sound();
    if (driving && Pressed({"C", "PadX"})) gsh->changeCamera_Angles();
    if (Pressed({"P", "PadStart"})) {
        if (Shown(gsh->pause_dailoug.get())) {
            // While the dialog shows, a refused resume does nothing; it does not fall through to
            // pausing again.
            if (gsh->prompts().CanResume(*gsh)) gsh->resume_game_play();
        } else if (driving)
            gsh->pause_game_play();
    }
    if (Pressed({"Return", "Enter", "PadA"}))
        for (auto& b : confirmButtons)
            if (Shown(b.get()))
                if (auto* button = b->GetComponent<tw::Button>(); button && button->IsInteractable()) {
                    button->Press();
                    // One key press confirms one button, the first usable one in list order; going
                    // on could also press a button that this one has just brought up.
                    break;
                }
}

TW_COMPONENT(DrivingKeys, tw::Component) {
    r.Field("hud", &DrivingKeys::hud);
    r.Field("confirmButtons", &DrivingKeys::confirmButtons);
    r.Field("throttleRate", &DrivingKeys::throttleRate);
}

}  // namespace game
