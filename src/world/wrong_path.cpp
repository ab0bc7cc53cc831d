/*
 * Turns a locomotive's entry into a wrong-branch volume into a failed level. The trigger handler
 * records the reason, hides the controls, spawns the blast and zeroes the speeds, then hands over
 * to a coroutine that opens the fail dialog two seconds later. Both steps reach the level through
 * the shared `gsh` controller.
 */
#include "world/wrong_path.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "motion/spline_walker.h"
#include "world/level_access.h"
#include "world/missing_reference.h"

namespace game {

using Vantor::Trackwright::SplineWalker;

void WrongPath_FailEvent_Handler::OnTriggerEnter(tw::Collider& other) {
    if (!other.gameObject()->CompareTag("Train_Collided_TriggerFail")) return;
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    // Without a controller nothing below runs, so the train keeps its speed and no failure is
    // scheduled.
    if (!gsh) {
        MissingReference(*this, "WrongPath_FailEvent_Handler", "Gameplay_Script_Handler.gsh",
                         missingController_);
        return;
    }
    gsh->setFailReason("The train took the wrong branch.");
    gsh->hide_all_game_play_buttons();
    // Without its effect the crash still stops the train and fails the level; only the blast is left out.
    if (!explosionPrefab)
        MissingReference(*this, "WrongPath_FailEvent_Handler", "explosionPrefab", missingPrefab_);
    else if (!explosionSpawnPoint)
        MissingReference(*this, "WrongPath_FailEvent_Handler", "explosionSpawnPoint", missingSpawn_);
    else
        tw::Instantiate(*explosionPrefab, explosionSpawnPoint->transform()->position(),
                        explosionSpawnPoint->transform()->rotation());
    HUD* hud = gsh->_hud.get();
    if (hud && hud->accel_Slider) hud->accel_Slider->SetValue(0.0f);
    // The walker is looked up on this component's own object, so the handler must sit on the
    // locomotive itself for the train to stop. Each wagon has its own speed and needs zeroing too.
    if (auto* loco = GetComponent<SplineWalker>()) {
        loco->speed = 0.0f;
        for (const auto& wagon : loco->allLocomotorVagonsList)
            if (wagon)
                if (auto* w = wagon->GetComponent<SplineWalker>()) w->speed = 0.0f;
    }
    if (hud) hud->slidingVal2 = 0.0f;
    StartCoroutine(delayedLevelFailCall());
}

tw::Coroutine WrongPath_FailEvent_Handler::delayedLevelFailCall() {
    co_await tw::WaitForSeconds(2);
    // Fetched again because the controller may have gone during the wait.
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) gsh->level_fail_dailoug();
}

TW_COMPONENT(WrongPath_FailEvent_Handler, tw::Component) {
    r.Field("explosionPrefab", &WrongPath_FailEvent_Handler::explosionPrefab);
    r.Field("explosionSpawnPoint", &WrongPath_FailEvent_Handler::explosionSpawnPoint);
}

}  // namespace game
