/*
 * Turns the accelerator slider and the brake into the train's speed. Start launches a delayed
 * lookup of the player, which then starts an endless tick loop; that loop moves slidingVal2, the
 * throttle in effect, towards the slider and writes the speed to the walker. The brake handlers
 * and the loop share applyBrakesDown, which selects braking instead of following the slider.
 * FixedUpdate runs beside the loop, catching the first push of the accelerator and removing
 * negative speed under braking.
 */
#include "level/hud.h"

#include <algorithm>

#include "engine/core/time.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"
#include "motion/spline_walker.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game {

namespace {

// Null without a player or without a walker on it, so callers test the result.
Vantor::Trackwright::SplineWalker* Walker(const tw::Ref<tw::GameObject>& player) {
    return player ? player->GetComponent<Vantor::Trackwright::SplineWalker>() : nullptr;
}

// A missing slider reads as 0, the same as a handle pulled fully back.
float SliderValue(const tw::Ref<tw::Slider>& s) {
    return s ? s->value : 0.0f;
}

}  // namespace

void HUD::Start() {
    StartCoroutine(delayedPlayer_Finder());
}

tw::Coroutine HUD::delayedPlayer_Finder() {
    co_await tw::WaitForSeconds(2.0f);
    // Without a controller, player keeps its present value and the loop starts all the same; the
    // loop itself copes with a missing walker.
    if (Gameplay_Script_Handler::gsh) player = Gameplay_Script_Handler::gsh->player;
    StartCoroutine(delayedSound_Increase());
}

void HUD::FixedUpdate() {
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    // trainStarted makes this a one-time step: the prompt closes and the horn is scheduled on the
    // first push only.
    if (gsh && accel_Slider && accel_Slider->gameObject()->activeInHierarchy() && !gsh->trainStarted &&
        accel_Slider->value > 0.0f) {
        gsh->trainStarted = true;
        if (keys::kSelectedLevel.Get() == 1) gsh->HandleAccelerateTutorial(false);
        StartCoroutine(delayedHorn_Call());
    }
    // The last braking step can overshoot: a throttle of 0.05 less 0.1 is -0.05, which at a top
    // speed of 10 gives -0.5. This brings such a speed back to 0.
    if (applyBrakesDown)
        if (auto* w = Walker(player); w && w->speed < 0.0f) w->speed = 0.0f;
}

void HUD::applyBrakes_Down() {
    if (keys::kSelectedLevel.Get() == 1) {
        tw::Time::SetTimeScale(1.0f);
        if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->HandleBreakTutorial(false);
    }
    if (SoundManager_Script::_instance) {
        tw::AudioSource* fx = SoundManager_Script::_instance->channel(SoundManager_Script::kEffectsChannel);
        // Starts the brake sound only on a quiet channel, so repeated presses do not restart it.
        if (fx && !fx->isPlaying())
            SoundManager_Script::_instance->otherSfx_Sounds(SoundManager_Script::_instance->trainBrake, true);
    }
    // The slider must go to zero, or the next tick would see it off zero and release the brakes.
    if (accel_Slider) accel_Slider->SetValue(0.0f);
    // Each press while moving brakes harder: from 0.1 the step becomes 0.15, taking a full
    // throttle of 1.0 to a stop in seven ticks. Release restores the controller's breakingFactor.
    if (auto* w = Walker(player); w && w->speed > 0.0f) slidingIncreaingDecresingFactorForBreak += 0.05f;
    applyBrakesDown = true;
    brakeHeld_ = true;
}

void HUD::applyBrakes_Up() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->otherSfx_Sounds({}, false);
    // With the slider at zero and the throttle still above it, the train now coasts; once the
    // throttle reaches zero, the loop sets this flag again. brakeHeld_ is not touched by the loop.
    applyBrakesDown = false;
    brakeHeld_ = false;
    if (Gameplay_Script_Handler::gsh)
        slidingIncreaingDecresingFactorForBreak = Gameplay_Script_Handler::gsh->breakingFactor;
}

void HUD::scrollBar_Up() {
    if (leftRight_scroll) leftRight_scroll->SetValue(0.5f);
}

void HUD::setJunction(float value) {
    if (leftRight_scroll) leftRight_scroll->SetValue(value);
}

tw::Coroutine HUD::delayedHorn_Call() {
    co_await tw::WaitForSeconds(1.0f);
    if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->playHorn_Sound();
}

tw::Coroutine HUD::delayedSound_Increase() {
    for (;;) {
        co_await tw::WaitForSeconds(delayTimeForSpeed);
        ++ticks_;
        // The ticks speed up until the delay is no longer above the limit, so it can end slightly
        // below: 0.20 with a limit of 0.12 goes to 0.15, then 0.10, and stays.
        if (delayTimeForSpeed > minDelayLimit) delayTimeForSpeed -= 0.05f;

        const float slider = SliderValue(accel_Slider);
        // A train at rest with the slider at zero holds its brakes, and a slider off zero releases
        // them. At zero but still rolling, neither case applies and the flag stays as the brake
        // handlers left it.
        if (slidingVal2 <= 0.0f && slider == 0.0f)
            applyBrakesDown = true;
        else if (slider != 0.0f)
            applyBrakesDown = false;

        if (applyBrakesDown) {
            if (slidingVal2 > 0.0f) slidingVal2 -= slidingIncreaingDecresingFactorForBreak;
        } else if (slidingVal2 < slider) {
            // A step up, or a shorter one onto the handle: the throttle settles where the handle is,
            // so a driver can hold any speed the handle gives (a posted limit, say).
            slidingVal2 = std::min(slider, slidingVal2 + slidingIncreaingDecresingFactor);
        } else if (slidingVal2 > slider) {
            // Easing off is gentler than speeding up: with a fixed step of 0.02 s the factor is
            // 0.2, a fifth of the upward step. The max stops it at the handle.
            slidingVal2 = std::max(
                slider, slidingVal2 - slidingIncreaingDecresingFactor * tw::Time::fixedDeltaTime() * 10.0f);
        } else {
            slidingVal2 = slider;
        }

        Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
        auto* w = Walker(player);
        if (gsh && w) {
            // Uses the speed from before this tick's write below. At a top speed of 10, a speed of
            // 3 gives volume 0.3, and 8 is capped at 0.6.
            if (tw::AudioSource* engine = level_util::EngineSource(player.get()))
                engine->volume = std::clamp(w->speed / gsh->train_MaxSpeed, 0.0f, 0.6f);
            w->speed = gsh->train_MaxSpeed * slidingVal2;
        }
    }
}

// Exposes the tuning values and the loop's working state under these names, so data can preset
// them and a running level can be inspected.
TW_COMPONENT(HUD, tw::Component) {
    r.Field("accel_Slider", &HUD::accel_Slider);
    r.Field("leftRight_scroll", &HUD::leftRight_scroll);
    r.Field("player", &HUD::player);
    r.Field("applyBrakesDown", &HUD::applyBrakesDown);
    r.Field("delayTimeForSpeed", &HUD::delayTimeForSpeed);
    r.Field("minDelayLimit", &HUD::minDelayLimit);
    r.Field("slidingVal2", &HUD::slidingVal2);
    r.Field("slidingIncreaingDecresingFactor", &HUD::slidingIncreaingDecresingFactor);
    r.Field("slidingIncreaingDecresingFactorForBreak", &HUD::slidingIncreaingDecresingFactorForBreak);
    r.Method("applyBrakes_Down", &HUD::applyBrakes_Down);
    r.Method("applyBrakes_Up", &HUD::applyBrakes_Up);
    r.Method("scrollBar_Up", &HUD::scrollBar_Up);
    r.Method("setJunction", &HUD::setJunction);
    r.Method("tickCount", &HUD::tickCount);
    r.Method("brakeHeld", &HUD::brakeHeld);
}

}  // namespace game
