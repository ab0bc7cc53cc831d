// HUD: the driving display's throttle. The accelerator slider is followed by a smoothed throttle in
// fixed steps, one every 1-2 s of game time, and comes to rest on the slider's value (it never steps
// past it); the locomotive's speed is top speed x throttle. Braking
// empties the throttle in steps that grow with every brake press. The junction control (a scroll bar,
// 0.5 at rest, toward 1 right, toward 0 left) is read by the junction volumes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

namespace game {

class HUD : public tw::Component {
public:
    // The accelerator: 0 idle .. 1 full.
    tw::Ref<tw::Slider> accel_Slider;
    // The junction control: 0.5 at rest.
    tw::Ref<tw::Scrollbar> leftRight_scroll;
    // The locomotive; taken from the level controller 2 s after the scene starts.
    tw::Ref<tw::GameObject> player;
    bool applyBrakesDown = false;
    // Seconds between throttle ticks; shrinks by 0.05 a tick while above minDelayLimit.
    float delayTimeForSpeed = 2.0f;
    float minDelayLimit = 1.0f;
    // The smoothed throttle.
    float slidingVal2 = 0.0f;
    // Throttle step (set per train at level start).
    float slidingIncreaingDecresingFactor = 0.1f;
    // Brake step; back to the controller's breakingFactor on every release.
    float slidingIncreaingDecresingFactorForBreak = 0.025f;

    void Start() override;
    void FixedUpdate() override;

    // Brake button pressed / released (also called whenever the driving buttons are hidden).
    void applyBrakes_Down();
    void applyBrakes_Up();
    // Junction control released: back to exactly 0.5.
    void scrollBar_Up();
    // Junction control pushed from code (keys, game controller): 0 left .. 1 right.
    void setJunction(float value);

    tw::Coroutine delayedPlayer_Finder();
    // The throttle loop: one tick per delayTimeForSpeed, for the rest of the scene.
    tw::Coroutine delayedSound_Increase();
    tw::Coroutine delayedHorn_Call();

    // Number of throttle ticks so far (tests).
    int tickCount() const { return ticks_; }
    // The player holds the brake: pressed and not yet released (applyBrakesDown is also set by the
    // throttle loop when the throttle runs out, so it cannot tell).
    bool brakeHeld() const { return brakeHeld_; }

private:
    int ticks_ = 0;
    bool brakeHeld_ = false;
};

}  // namespace game
