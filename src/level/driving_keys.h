// DrivingKeys: the keyboard and game-controller bindings of the gameplay scene. It acts through the same
// operations the on-screen controls call, and only while those controls are shown, so keys can never
// do what a touch could not. The keys are the player's (state/key_bindings.h, read when the scene
// starts); the defaults:
//
//   throttle up / down (held)  Up, W, PadUp, PadRT / Down, S, PadDown, PadLT
//   brake (held)               Space, B, PadB
//   horn                       H, PadY
//   junction left / right      Left, A, PadLeft / Right, D, PadRight (back to the middle on release)
//   camera                     C, PadX
//   pause / resume             P, PadStart (Escape and PadBack are the back key: pause)
//   confirm                    Return, Enter, PadA: presses the first shown button of `confirmButtons`
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "state/key_bindings.h"

namespace game {

class HUD;

class DrivingKeys : public tw::Component {
public:
    tw::Ref<HUD> hud;
    // The buttons Return presses, most urgent first (objective OK, door buttons, dialog buttons).
    std::vector<tw::Ref<tw::GameObject>> confirmButtons;
    // Accelerator travel per second while a throttle key is held.
    float throttleRate = 0.5f;

    void Start() override;
    void Update() override;

private:
    KeyMap keys_;
    bool brakeHeld_ = false;
    int junctionHeld_ = 0;  // -1 left, 1 right
};

}  // namespace game
