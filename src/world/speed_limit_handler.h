// A speed-limit board's trigger volume: posts its limit on the driving display, stores it for the score
// check (float preference "speedLimit") and can prompt the player to sound the horn.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "level/gameplay_script_handler.h"

namespace game {

class SpeedLimit_Handler : public tw::Component {
public:
    // In the units of the speed display; raised by 20 once before the first frame (a board set to 10
    // posts 30).
    float Limit = 0.0f;
    // The driving display's limit label (empty: the scene controller's `currentLimit`).
    tw::Ref<tw::Text> speedLimitText;
    bool blowHorn = false;
    // The level controller (empty: the scene's `gsh`).
    tw::Ref<Gameplay_Script_Handler> GamePlayScriptHandler;

    void Start() override;
    void OnTriggerEnter(tw::Collider& other) override;

    // `limit` as a whole number, halves away from zero ("F0").
    static std::string FormatWhole(float limit);

private:
    bool missingText_ = false;
    bool missingController_ = false;
};

}  // namespace game
