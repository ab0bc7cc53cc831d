/*
 * Posts a speed limit when the player's object enters the volume. The entry handler first finds
 * the label and controller, falling back to the scene's own, then writes the label, stores the
 * limit and starts the horn prompt if asked.
 */
#include "world/speed_limit_handler.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "state/pref_keys.h"
#include "world/level_access.h"
#include "world/missing_reference.h"

namespace game {

std::string SpeedLimit_Handler::FormatWhole(float limit) {
    // For example, 2.5 gives "3" and -2.5 gives "-3".
    long long whole = std::llround(double(limit));
    if (whole == 0) return "0";
    return std::to_string(whole);
}

void SpeedLimit_Handler::Start() {
    Limit += 20.0f;
}

void SpeedLimit_Handler::OnTriggerEnter(tw::Collider& other) {
    tw::Log::Info("TRIGGERED");
    if (!other.gameObject()->CompareTag("Player")) return;
    Gameplay_Script_Handler* controller = ControllerOr(GamePlayScriptHandler);
    tw::Text* label = speedLimitText.get();
    if (!label && controller) label = controller->currentLimit.get();
    if (!label) {
        MissingReference(*this, "SpeedLimit_Handler", "speedLimitText", missingText_);
        return;
    }
    // Checked before anything is written, so a horn board without a controller neither posts nor
    // stores its limit.
    if (blowHorn && !controller) {
        MissingReference(*this, "SpeedLimit_Handler", "GamePlayScriptHandler", missingController_);
        return;
    }
    label->SetText(FormatWhole(Limit));
    keys::kSpeedLimit.Set(Limit);
    if (blowHorn) controller->StarHornAnimation();
}

TW_COMPONENT(SpeedLimit_Handler, tw::Component) {
    r.Field("Limit", &SpeedLimit_Handler::Limit);
    r.Field("speedLimitText", &SpeedLimit_Handler::speedLimitText);
    r.Field("blowHorn", &SpeedLimit_Handler::blowHorn);
    r.Field("GamePlayScriptHandler", &SpeedLimit_Handler::GamePlayScriptHandler);
}

}  // namespace game
