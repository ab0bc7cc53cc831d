/*
 * Update folds three conditions into one flag, and Hold writes it to both pressable_ and the
 * CanvasGroup, so the two agree.
 */
#include "level/ad_safe_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "level/gameplay_script_handler.h"
#include "level/level_services.h"

namespace game {

void AdSafeDialog::OnEnable() {
    // Held from the dialog's first frame, before any press can reach it.
    Update();
}

void AdSafeDialog::Update() {
    const double now = tw::Time::realtimeSinceStartup();
    if (level_services::FullScreenAdShowing()) adSeenAt_ = now;
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    const bool coming = gsh && gsh->prompts().adPending();
    // Negative means no ad seen yet; with afterAd at 3, a dialog opened at 0.5 s would otherwise
    // be held, as 0.5 - (-1) is below 3.
    const bool justGone = adSeenAt_ >= 0.0 && now - adSeenAt_ < double(afterAd);
    Hold(coming || level_services::FullScreenAdShowing() || justGone);
}

void AdSafeDialog::OnDisable() {
    // adSeenAt_ is kept, so reopening within afterAd still holds the buttons.
    Hold(false);
}

void AdSafeDialog::Hold(bool held) {
    pressable_ = !held;
    if (auto* group = GetComponent<tw::CanvasGroup>()) group->interactable = !held;
}

TW_COMPONENT(AdSafeDialog, tw::Component) {
    r.Field("afterAd", &AdSafeDialog::afterAd);
    r.Method("pressable", &AdSafeDialog::pressable);
}

}  // namespace game
