// The level controller's driving: the speed readout and the score it earns, the horn and its prompt, the
// driving buttons, the locomotive's row of level/locomotives.h and the respawn point.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Driving {
public:
    // The readout's two colours as the scene set them (over-limit red on the speed label, green on the
    // score); the readout starts green.
    void TakeReadoutColours(Gameplay_Script_Handler& g);
    // Top speed and throttle step of the selected locomotive.
    void ApplyLocomotive(Gameplay_Script_Handler& g);
    // The walker's report of the locomotive's speed (world units/s): readout, colour and score.
    void ShowSpeed(Gameplay_Script_Handler& g, float speed);
    void AddScore(Gameplay_Script_Handler& g, int points);
    void StartHornPrompt(Gameplay_Script_Handler& g);
    void StopHornPrompt(Gameplay_Script_Handler& g);
    void PlayHorn(Gameplay_Script_Handler& g);
    // Shows or hides the three button groups; hiding also releases the brakes.
    void ShowButtons(Gameplay_Script_Handler& g, bool on);
    void SetRespawnPoint(Gameplay_Script_Handler& g);
    void BackToRespawnPoint(Gameplay_Script_Handler& g);

    float displayedSpeed() const { return shown_; }
    float lastReported() const { return lastReported_; }
    bool hornAnimating() const { return hornAnimating_; }
    bool scoreUnlocked() const { return scoreLock_; }

private:
    // The score check of one report: points for keeping to the limit, at most every 5 s.
    tw::Coroutine CheckScore(Gameplay_Script_Handler& g);

    float shown_ = 0.0f;
    float lastReported_ = 0.0f;
    // Set while no score check is waiting out its 5 s.
    bool scoreLock_ = true;
    bool hornAnimating_ = false;
    glm::vec4 overLimit_{1.0f, 0.25f, 0.2f, 1.0f};
    glm::vec4 withinLimit_{0.3f, 1.0f, 0.4f, 1.0f};
};

}  // namespace game::gameplay
